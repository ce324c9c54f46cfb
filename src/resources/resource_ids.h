// Resource, command and control ids, shared by hueglass.rc and the code.
// Plain #defines because the resource compiler reads this file too.
#pragma once

// Menus and accelerators
#define IDR_MAIN_MENU 100
#define IDR_CONTEXT_MENU 101
#define IDR_ACCELERATORS 100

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
#define CMD_COPY_VALUES 200
#define CMD_COPY_IMAGE 201
#define CMD_SET_REFERENCE 210
#define CMD_COPY_CONTRAST 211
#define CMD_ENTER_REFERENCE 212
#define CMD_COLOR_FORMAT 300
#define CMD_WEB_SAFE 301
#define CMD_TOGGLE_GRID 302
#define CMD_TOGGLE_INFO 303
#define CMD_GLOBAL_SHORTCUTS 320
#define CMD_TOGGLE_POSITION 321
#define CMD_SHOW_CONTRAST 322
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
