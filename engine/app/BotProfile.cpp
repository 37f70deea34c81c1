/*
 * Turns the bot's JSON data into a BotProfile and answers lookups on the finished lists. Load
 * parses the file and FromJson walks it section by section, with a Reader for each object that
 * checks types and builds the error text. Names the bot has to find are required, while numbers
 * and flags fall back to defaults. A bad entry throws AppError, so a caller gets a whole profile
 * or none. The order of the things and skills lists carries meaning for Recognise and Preference.
 */
#include "engine/app/BotProfile.h"

#include <nlohmann/json.hpp>

#include "engine/app/AppError.h"
#include "engine/assets/AssetError.h"

namespace engine {
namespace {

// Reads the entries of one JSON object, naming the file and key of anything wrong.
class Reader {
public:
    // Keeps a reference to the node, not a copy, so the document must outlive the Reader. The
    // object check sits here so that the lookups by key in the other methods can rely on it.
    Reader(const Json& node, std::string where) : node_(node), where_(std::move(where)) {
        if (!node_.is_object()) Fail("", "expected an object");
    }

    const Json& Need(const std::string& key) const {
        auto it = node_.find(key);
        if (it == node_.end()) Fail(key, "missing");
        return *it;
    }
    std::string String(const std::string& key) const {
        const Json& v = Need(key);
        if (!v.is_string()) Fail(key, std::string("expected a string, got ") + JsonFormat::TypeName(v));
        return v.get<std::string>();
    }
    // Only a missing key gives the fallback. A key that is present with the wrong type, null
    // included, throws, so a slip in the data does not quietly turn into a default.
    float Number(const std::string& key, float fallback) const {
        auto it = node_.find(key);
        if (it == node_.end()) return fallback;
        if (!it->is_number()) Fail(key, std::string("expected a number, got ") + JsonFormat::TypeName(*it));
        return it->get<float>();
    }
    bool Bool(const std::string& key, bool fallback) const {
        auto it = node_.find(key);
        if (it == node_.end()) return fallback;
        if (!it->is_boolean())
            Fail(key, std::string("expected true or false, got ") + JsonFormat::TypeName(*it));
        return it->get<bool>();
    }
    Vector2 Pair(const std::string& key, Vector2 fallback) const {
        auto it = node_.find(key);
        if (it == node_.end()) return fallback;
        // The size is tested before the elements, so they are read only from a list of exactly
        // two.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            Fail(key, "expected two numbers");
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    const Json& Array(const std::string& key) const {
        const Json& v = Need(key);
        if (!v.is_array()) Fail(key, std::string("expected a list, got ") + JsonFormat::TypeName(v));
        return v;
    }
    Reader Child(const std::string& key) const { return Reader(Need(key), JsonFormat::Child(where_, key)); }
    std::string Where(const std::string& key) const { return JsonFormat::Child(where_, key); }

    // Joins place, key and reason: the place "a.json: " and the missing key buttons give "a.json:
    // /buttons: missing". An empty key blames the node itself. It never returns, so callers may
    // use the value right after their check.
    [[noreturn]] void Fail(const std::string& key, const std::string& why) const {
        throw AppError(where_ + (key.empty() ? "" : "/" + key) + ": " + why);
    }

private:
    const Json& node_;
    std::string where_;
};

BotProfile::Level ReadLevel(const Reader& r) {
    BotProfile::Level l;
    l.reaction = r.Number("reaction", l.reaction);
    l.menuDelay = r.Pair("menuDelay", l.menuDelay);
    l.aimError = r.Number("aimError", l.aimError);
    l.aimHold = r.Number("aimHold", l.aimHold);
    l.dodge = r.Bool("dodge", l.dodge);
    // Falls back to the dodge value just read, not to the struct's default, so it must come after
    // the line above. A level with dodge false and no dodgeShots entry gets false for both.
    l.dodgeShots = r.Bool("dodgeShots", l.dodge);
    l.lookAhead = r.Number("lookAhead", l.lookAhead);
    l.repairBelow = r.Number("repairBelow", l.repairBelow);
    l.machineGuns = r.Bool("machineGuns", l.machineGuns);
    l.watchForLife = r.Bool("watchForLife", l.watchForLife);
    return l;
}

}  // namespace

BotProfile BotProfile::Load(const std::string& path) {
    Json doc;
    try {
        doc = JsonFormat::ParseFile(path);
    } catch (const AssetError& e) {
        // Rewraps the parse error with its text unchanged, so callers handle a broken file and a
        // bad entry as the same type.
        throw AppError(e.what());
    }
    return FromJson(doc, path);
}

BotProfile BotProfile::FromJson(const Json& doc, const std::string& displayName) {
    BotProfile p;
    Reader root(doc, displayName + ": ");
    Reader b = root.Child("buttons");
    p.start = b.String("start");
    p.again = b.String("again");
    p.resume = b.String("resume");
    p.watchForLife = b.String("watchForLife");
    p.giveUp = b.String("giveUp");
    p.cardHolder = b.String("cardHolder");
    p.backFromCards = b.String("backFromCards");

    Reader c = root.Child("controls");
    p.panel = c.String("panel");
    p.pad = c.String("pad");
    p.stick = c.String("stick");
    p.repair = c.String("repair");
    p.reloadGauge = c.String("reloadGauge");
    p.heatGauge = c.String("heatGauge");
    p.aimAboveFinger = c.Number("aimAboveFinger", p.aimAboveFinger);
    p.referenceHeight = c.Number("referenceHeight", p.referenceHeight);
    // BotEyes::Look divides by this height to scale aimAboveFinger to the real screen, so zero has
    // to be refused here.
    if (p.referenceHeight <= 0.0f) c.Fail("referenceHeight", "must be above 0");
    p.tapAt = c.Pair("tapAt", p.tapAt);

    Reader h = root.Child("hud");
    p.healthBar = h.String("healthBar");
    p.healthBarFull = h.Number("healthBarFull", p.healthBarFull);
    // Also a divisor in Look, where the bar's fill amount over this value gives the health share.
    if (p.healthBarFull <= 0.0f) h.Fail("healthBarFull", "must be above 0");
    p.score = h.String("score");
    p.lives = h.String("lives");

    Reader t = root.Child("tutorial");
    p.tutorialOverlay = t.String("overlay");
    const Json& steps = t.Array("steps");
    for (size_t i = 0; i < steps.size(); ++i) {
        Reader s(steps[i], JsonFormat::Child(t.Where("steps"), i));
        std::string action = s.String("do");
        // The action is passed on as plain text in BotView, so an unknown word is stopped here,
        // with the step's index in the place named.
        if (action != "cards" && action != "steer" && action != "tap" && action != "aim")
            s.Fail("do", "expected cards, steer, tap or aim, got \"" + action + "\"");
        p.tutorialSteps.push_back({s.String("frame"), action});
    }

    Reader w = root.Child("world");
    p.player = w.String("player");
    const Json& containers = w.Array("containers");
    for (size_t i = 0; i < containers.size(); ++i) {
        if (!containers[i].is_string()) w.Fail("containers", "expected names");
        p.containers.push_back(containers[i].get<std::string>());
    }
    p.laneHalfWidth = w.Number("laneHalfWidth", p.laneHalfWidth);
    p.playerHalfWidth = w.Number("playerHalfWidth", p.playerHalfWidth);
    const Json& things = w.Array("things");
    for (size_t i = 0; i < things.size(); ++i) {
        Reader r(things[i], JsonFormat::Child(w.Where("things"), i));
        Thing th;
        th.name = r.String("name");
        th.kind = r.String("kind");
        th.target = r.Bool("target", false);
        th.radius = r.Number("radius", th.radius);
        th.aimHeight = r.Number("aimHeight", th.aimHeight);
        th.fires = r.Bool("fires", false);
        th.blocks = r.Bool("blocks", false);
        th.flies = r.Bool("flies", false);
        th.seek = r.Bool("seek", false);
        p.things.push_back(std::move(th));
    }

    const Json& skills = root.Array("skills");
    for (size_t i = 0; i < skills.size(); ++i) {
        Reader r(skills[i], JsonFormat::Child(root.Where("skills"), i));
        p.skills.push_back({r.String("icon"), r.String("name")});
    }

    Reader levels = root.Child("levels");
    // Both levels are required, since Child throws when one is missing, but an empty object will
    // do: each entry then keeps its default.
    for (const char* name : {"good", "novice"}) {
        Reader r = levels.Child(name);
        Level l = ReadLevel(r);
        auto it = levels.Need(name).find("skillChoice");
        // Read by hand because the word is optional, while String insists on its key. Without it
        // the level keeps "preferred".
        if (it != levels.Need(name).end()) {
            if (!it->is_string() || (*it != "preferred" && *it != "random"))
                r.Fail("skillChoice", "expected \"preferred\" or \"random\"");
            l.skillChoice = it->get<std::string>();
        }
        // Keeps 0 <= min <= max. Equal ends are allowed and give a fixed delay, while [0.5, 0.2]
        // is refused.
        if (l.menuDelay.x < 0.0f || l.menuDelay.y < l.menuDelay.x)
            r.Fail("menuDelay", "expected [min, max] seconds");
        (std::string(name) == "good" ? p.good : p.novice) = l;
    }
    return p;
}

// Compares prefixes and returns the first match in file order, so a longer name must be listed
// before a shorter one it starts with: with "Rocket" ahead of "RocketBig", an object
// "RocketBig(3)" is taken for a Rocket. The pointer leads into things and holds only while that
// list is unchanged.
const BotProfile::Thing* BotProfile::Recognise(const std::string& objectName) const {
    for (const Thing& t : things)
        if (objectName.rfind(t.name, 0) == 0) return &t;
    return nullptr;
}

// A lower number is more wanted. An unlisted icon gets the list's size, which ranks it behind all
// listed ones; if an icon is listed twice, the first place counts.
size_t BotProfile::Preference(const std::string& icon) const {
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].icon == icon) return i;
    return skills.size();
}

std::string BotProfile::SkillName(const std::string& icon) const {
    for (const Skill& s : skills)
        if (s.icon == icon) return s.name;
    return icon;
}

}  // namespace engine
