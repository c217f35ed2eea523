#pragma once
// The three addresses the menu opens. Kept together so a release changes them
// in one place; all https, which the opener insists on.
namespace Baizen {

struct OutboundLinks {
    static constexpr const char* moreGames = "https://baizen.example/games";
    static constexpr const char* rateUs = "https://baizen.example/rate";
    static constexpr const char* privacy = "https://baizen.example/privacy";
};

} // namespace Baizen
