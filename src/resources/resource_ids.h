// Resource, command and control ids, shared by hueglass.rc and the code.
// Plain #defines because the resource compiler reads this file too.
#pragma once

// Menus and accelerators
#define IDR_MAIN_MENU 100
#define IDR_CONTEXT_MENU 101
#define IDR_ACCELERATORS 100
#define IDR_PALETTE_MENU 102
#define IDR_PALETTE_ACCELERATORS 102

// Icons
#define IDI_HUEGLASS 100
#define IDI_FROZEN 101
#define IDI_WEBSAFE 102

// Sounds
#define IDW_SHUTTER 100

// Dialog templates
#define IDD_ABOUT 100
#define IDD_COLOR_FORMAT 101
#define IDD_REFERENCE_COLOR 102

// Commands
#define CMD_TAKE_FIRST_SNAPSHOT 100
#define CMD_TAKE_NEXT_SNAPSHOT 101
#define CMD_EXIT 102
#define CMD_EXPORT_PALETTE 110
#define CMD_IMPORT_PALETTE 111
#define CMD_COPY_VALUES 200
#define CMD_COPY_IMAGE 201
#define CMD_SET_REFERENCE 210
#define CMD_COPY_CONTRAST 211
#define CMD_ENTER_REFERENCE 212
#define CMD_ADD_TO_PALETTE 220
#define CMD_CLEAR_REFERENCE 330
#define CMD_COLOR_FORMAT 300
#define CMD_WEB_SAFE 301
#define CMD_TOGGLE_GRID 302
#define CMD_TOGGLE_INFO 303
#define CMD_GLOBAL_SHORTCUTS 320
#define CMD_TOGGLE_POSITION 321
#define CMD_SHOW_CONTRAST 322
#define CMD_SHOW_PALETTE 323
#define CMD_SHOW_COPY_TEXT 331
#define CMD_MARKER_AROUND 332
#define CMD_FREEZE_CAPS_LOCK 333
#define CMD_FREEZE_SCROLL_LOCK 334
#define CMD_SIMULATE_NORMAL 370
#define CMD_SIMULATE_PROTANOPIA 371
#define CMD_SIMULATE_DEUTERANOPIA 372
#define CMD_SIMULATE_TRITANOPIA 373
#define CMD_SIMULATE_ACHROMATOPSIA 374
#define CMD_SEVERITY_10 380
#define CMD_SEVERITY_20 381
#define CMD_SEVERITY_30 382
#define CMD_SEVERITY_40 383
#define CMD_SEVERITY_50 384
#define CMD_SEVERITY_60 385
#define CMD_SEVERITY_70 386
#define CMD_SEVERITY_80 387
#define CMD_SEVERITY_90 388
#define CMD_SEVERITY_100 389
#define CMD_SPACE_AS_DISPLAYED 350
#define CMD_SPACE_SRGB 351
#define CMD_SPACE_DISPLAY_P3 352
#define CMD_MONITOR_PROFILE 353
#define CMD_SYSTEM_PROFILE 354
#define CMD_MAGNIFY_1 400
#define CMD_MAGNIFY_2 401
#define CMD_MAGNIFY_4 402
#define CMD_MAGNIFY_8 403
#define CMD_MAGNIFY_16 404
#define CMD_MAGNIFY_32 405
#define CMD_ZOOM_IN 410
#define CMD_ZOOM_OUT 411
#define CMD_SAMPLE_1 420
#define CMD_SAMPLE_3 421
#define CMD_SAMPLE_5 422
#define CMD_SAMPLE_7 423
#define CMD_ABOUT 500
// The palette window's own commands
#define CMD_PALETTE_COPY_VALUE 600
#define CMD_PALETTE_COPY_SELECTION 601
#define CMD_PALETTE_RENAME 602
#define CMD_PALETTE_REMOVE 603
#define CMD_PALETTE_PIN 604
#define CMD_PALETTE_REFERENCE 605

// System-wide hot keys
#define HOTKEY_COPY_VALUES 1
#define HOTKEY_COPY_IMAGE 2

// About box controls
#define IDC_WEB_LINK 300
#define IDC_MAIL_LINK 301

// Colour Format dialog controls
#define IDC_FORMAT_LIST 100
#define IDC_DECIMAL 101
#define IDC_HEXADECIMAL 102
#define IDC_PREFIX 103
#define IDC_SEPARATOR 104
#define IDC_SUFFIX 105
#define IDC_PREVIEW 106

// Enter Reference Color dialog controls
#define IDC_REFERENCE_TEXT 110
#define IDC_REFERENCE_MESSAGE 111

// The program's version, as the version resource and the About box show it.
#include "version.h"
