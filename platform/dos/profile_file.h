// Where profile files live and how damaged lines in them are reported. WIN.INI and a private
// profile named without a path are in the Windows directory; other names resolve as DOS paths.
#pragma once

#include <string>
#include <vector>

namespace session {

struct ProfileProblem {
    std::string file;  // DOS path, "C:\WINDOWS\WIN.INI"
    int line = 0;
    std::string text;
    std::string reason;
};

// Called once for every damaged line the profile functions meet (a line is reported again only
// after it changed). Null restores the default, which only keeps the list below.
using ProfileProblemSink = void (*)(const ProfileProblem&);
void set_profile_problem_sink(ProfileProblemSink sink);
std::vector<ProfileProblem> profile_problems();
void clear_profile_problems();

}  // namespace session
