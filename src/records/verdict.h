#pragma once

// What a replay of a posted script proves: the lift that enters the table, or why nothing
// does. The replaying process sends it to the server as one line of JSON.

#include <string>
#include <string_view>
#include <variant>

namespace records {

struct ProvedLift {
    int weight = 0;         // kg, the heaviest lift the replay won
    std::string name;       // on the play screen at that lift, UTF-8
    bool assisted = false;  // its presses came faster or more evenly than a person presses
    friend bool operator==(const ProvedLift&, const ProvedLift&) = default;
};

struct Refusal {
    int status = 422;     // the HTTP status: 400 malformed, 422 proves nothing
    std::string message;  // for the sender, in plain words
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

using Verdict = std::variant<ProvedLift, Refusal>;

std::string verdictJson(const Verdict& verdict);
// The verdict of a line verdictJson wrote; a Refusal with status 500 for anything else.
Verdict verdictFromJson(std::string_view text);

}  // namespace records
