// Named rows of parameterised tests: a row's `name` is its name in the test report.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace lab::testing {

template <class Row> std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

} // namespace lab::testing
