// The Task List, the system's dialog for switching to, ending and arranging the top-level
// windows.
#pragma once

namespace session::user {

// Opens the Task List in the desktop's task (posting the request there from any other task), or
// brings it forward when it is open.
void open_task_list();

}  // namespace session::user
