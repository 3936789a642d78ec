// Builtin module images: the programs and libraries compiled into the host binary, each with
// its module name, entry points, exports by ordinal and name, resources and description. The
// loader binds a module file on a virtual drive to the image its NE header names.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "kernel/ne_format.h"
#include "kernel/resource.h"
#include "win16/module_image.h"
#include "win16/procs.h"

namespace session {

// Makes an image known by its module name (case-insensitive); a second image with the same
// name replaces the first. The image must outlive the registration.
void register_module_image(const ModuleImage* image);
void unregister_module_image(const char* name);
const ModuleImage* find_module_image(const char* name);
// Visits the registered images in name order (the session's first start writes their files).
void for_each_module_image(const std::function<void(const ModuleImage&)>& visit);

// The NE description of an image, and the file the session's drives carry for it.
NeModuleInfo module_file_info(const ModuleImage& image);
std::vector<BYTE> module_file(const ModuleImage& image);

}  // namespace session
