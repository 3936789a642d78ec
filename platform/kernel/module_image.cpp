// The registry of builtin module images and the module files made from them.
#include "kernel/module_image.h"

#include <map>
#include <mutex>
#include <string>

#include "kernel/codepage.h"

namespace session {
namespace {

// Keeps one map from upper-cased module name to builtin image, and describes an image as the NE
// data from which write_ne_file makes a module file. Registration, lookup and removal all pass
// names through key, so case does not matter. The map stores plain pointers and owns no image.
struct Registry {
    std::mutex lock;
    std::map<std::string, const ModuleImage*> images;  // by upper-case module name
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string key(const char* name) {
    // A null name becomes the empty key.
    std::string k = name ? name : "";
    for (char& c : k) c = char(ansi_upper(BYTE(c)));
    return k;
}

}  // namespace

void register_module_image(const ModuleImage* image) {
    if (image == nullptr || image->name == nullptr) return;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.images[key(image->name)] = image;
}

void unregister_module_image(const char* name) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.images.erase(key(name));
}

const ModuleImage* find_module_image(const char* name) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.images.find(key(name));
    return it == r.images.end() ? nullptr : it->second;
}

void for_each_module_image(const std::function<void(const ModuleImage&)>& visit) {
    std::vector<const ModuleImage*> images;
    {
        Registry& r = registry();
        std::lock_guard guard(r.lock);
        for (const auto& [name, image] : r.images) images.push_back(image);
    }
    // The pointers were copied under the lock and are visited without it, so visit may itself
    // register or look up images.
    for (const ModuleImage* image : images) visit(*image);
}

NeModuleInfo module_file_info(const ModuleImage& image) {
    NeModuleInfo info;
    info.module_name = key(image.name);
    info.description = image.description ? image.description : "";
    info.expected_version = image.expected_version;
    info.is_library = image.kind == ModuleKind::Library;
    for (std::size_t i = 0; i < image.export_count; ++i) {
        const ModuleExport& e = image.exports[i];
        // An export without a name is kept with an empty one and can still be bound by ordinal.
        info.exports.push_back({e.ordinal, e.name ? key(e.name) : std::string()});
    }
    return info;
}

std::vector<BYTE> module_file(const ModuleImage& image) {
    return write_ne_file(module_file_info(image));
}

}  // namespace session
