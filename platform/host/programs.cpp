// The table of startable programs.
#include "host/programs.h"

#include <cctype>
#include <map>
#include <mutex>

#include "user/driver.h"

namespace host {
namespace {

struct Table {
    std::mutex lock;
    std::map<std::string, ProgramMain> programs;  // by upper-case name, which is the module name
    HINSTANCE next_instance = 0x0100;
};

Table& table() {
    static Table t;
    return t;
}

std::string module_name(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

void register_program(const std::string& name, ProgramMain main) {
    std::lock_guard guard(table().lock);
    table().programs[module_name(name)] = std::move(main);
}

bool is_program(const std::string& name) {
    std::lock_guard guard(table().lock);
    return table().programs.count(module_name(name)) != 0;
}

HTASK start_program(const std::string& name, const std::string& args) {
    ProgramMain main;
    HINSTANCE instance = 0;
    const std::string module = module_name(name);
    {
        std::lock_guard guard(table().lock);
        const auto it = table().programs.find(module);
        if (it == table().programs.end()) return 0;
        main = it->second;
        // Every start is a new instance; the value only has to differ from the others.
        instance = table().next_instance++;
    }
    return session::driver::spawn_task(module, instance,
                                       [main, instance, args] { main(instance, args); });
}

}  // namespace host
