/*
 * Turns a verdict into JSON and back. The "error" key alone tells a refusal from a lift, so a lift
 * must never be written with a key of that name.
 */
#include "records/verdict.h"

#include <nlohmann/json.hpp>

namespace records {

std::string verdictJson(const Verdict& verdict) {
    nlohmann::json json;
    if (const auto* lift = std::get_if<ProvedLift>(&verdict)) {
        json = {{"weight", lift->weight}, {"name", lift->name}, {"assisted", lift->assisted}};
    } else {
        const auto& refusal = std::get<Refusal>(verdict);
        json = {{"status", refusal.status}, {"error", refusal.message}};
    }
    return json.dump();
}

Verdict verdictFromJson(std::string_view text) {
    try {
        const auto json = nlohmann::json::parse(text);
        if (json.contains("error")) {
            return Refusal{json.at("status").get<int>(), json.at("error").get<std::string>()};
        }
        return ProvedLift{json.at("weight").get<int>(), json.at("name").get<std::string>(),
                          json.at("assisted").get<bool>()};
    } catch (const nlohmann::json::exception&) {
        // Text that is not JSON, a missing key and a value of the wrong type all throw, and end
        // here.
        return Refusal{500, "the replay gave no verdict"};
    }
}

}  // namespace records
