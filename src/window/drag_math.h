// The scroll arithmetic of a measuring drag in the frozen view. No Win32 call.
#pragma once
