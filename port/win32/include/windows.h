#pragma once
// The Win32 services this program uses, as one include.

#include "memoryapi.h"
#include "unknwn.h"
#include "winbase.h"
#include "windef.h"
#include "winerror.h"
#include "wingdi.h"
#include "winuser.h"
