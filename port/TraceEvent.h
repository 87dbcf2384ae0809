#pragma once

// A structured event for recordings: a name and typed fields. The core fills them in; only
// a recorder decides how they are written down.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zavro {

using TraceScalar = std::variant<std::int64_t, std::string>;
// A number, a text, or a list of them (a sound-kit call's arguments).
using TraceValue = std::variant<std::int64_t, std::string, std::vector<TraceScalar>>;

struct TraceField {
    std::string name;
    TraceValue value;
};

struct TraceEvent {
    std::string event;
    std::vector<TraceField> fields;

    TraceEvent& With(std::string name, TraceValue value) {
        fields.push_back({std::move(name), std::move(value)});
        return *this;
    }
};

}  // namespace zavro
