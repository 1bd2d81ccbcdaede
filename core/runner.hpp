// The frame around the whole program run: the version query, the process
// set-up, the services, the game's entry function and the teardown.
#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace corvane {

// Called once, by main; returns the process exit status.
int run_main(int argc, char** argv, int (*entry)());

// Sets the clock offset from the "--date=" arguments; runs once per process.
void apply_date_option();
// The local time plus the "--date=" offset.
boost::posix_time::ptime local_time_now();

}  // namespace corvane
