// The geometry of the magnified view. No Win32 call.
#pragma once
