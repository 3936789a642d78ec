// The whole API the programs are written against, as one include.
#pragma once

#include "win16/messages.h"
#include "win16/procs.h"
#include "win16/rect.h"
#include "win16/types.h"

#if __has_include("win16/kernel.h")
#include "win16/kernel.h"
#endif
#if __has_include("win16/dos.h")
#include "win16/dos.h"
#endif
#if __has_include("win16/profile.h")
#include "win16/profile.h"
#endif
#if __has_include("win16/resource.h")
#include "win16/resource.h"
#endif
#if __has_include("win16/gdi.h")
#include "win16/gdi.h"
#endif
#if __has_include("win16/user.h")
#include "win16/user.h"
#endif
#if __has_include("win16/menus.h")
#include "win16/menus.h"
#endif
#if __has_include("win16/dialogs.h")
#include "win16/dialogs.h"
#endif
#if __has_include("win16/controls.h")
#include "win16/controls.h"
#endif
#if __has_include("win16/modules.h")
#include "win16/modules.h"
#endif
