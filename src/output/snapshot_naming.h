// The names of a snapshot series. No Win32 call.
#pragma once
