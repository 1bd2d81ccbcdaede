// One shared instance of a data table (item, missile and particle types),
// built by T's default constructor on first use.
#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace corvane::vantrel {

template <class T>
class singleton_helper {
 public:
  // The function-local static gives the guard: a second thread waits for the
  // first build, and a build that throws stores nothing, so the next call
  // tries again. The instance is released at exit.
  static const boost::shared_ptr<T>& instance() {
    static const boost::shared_ptr<T> held = boost::make_shared<T>();
    return held;
  }
};

}  // namespace corvane::vantrel
