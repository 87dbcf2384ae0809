#include "apps/TraceJsonLines.h"

#include <nlohmann/json.hpp>

namespace zavro {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const TraceScalar& value) {
    return std::visit([](const auto& alternative) { return Json(alternative); }, value);
}

Json ToJson(const TraceValue& value) {
    if (const auto* list = std::get_if<std::vector<TraceScalar>>(&value)) {
        Json array = Json::array();
        for (const TraceScalar& item : *list) array.push_back(ToJson(item));
        return array;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) return Json(*number);
    return Json(std::get<std::string>(value));
}

}  // namespace

std::string TraceJsonLine(std::int64_t retrace, const TraceEvent& event) {
    Json line;
    line["retrace"] = retrace;
    line["event"] = event.event;
    for (const TraceField& field : event.fields) line[field.name] = ToJson(field.value);
    // A file name from the data folder is not bound to be UTF-8; its odd bytes are replaced
    // rather than ending the recording.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace zavro
