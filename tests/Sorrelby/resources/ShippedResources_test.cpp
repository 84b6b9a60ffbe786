// Every resource the program ships is read here, strictly: a file that no row of the
// table claims fails, and so does a reader that finds a fault or reads nothing. Several
// readers of the program fail quietly (one bad article empties its file, a broken demo
// week shows none), so only this test tells that a shipped file is sound.
//
// A new resource file needs its row: its path in resources/ and a reader that throws
// on any fault and returns how many entries it read. Files under fonts/, icons/ and images/ are
// the app's, checked by its own smoke tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Sorrelby/editor/ThingAssistant.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/Article.h"
#include "Sorrelby/resources/Catalog.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/DemoData.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/FormRules.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/theme/CloudShape.h"
#include "Sorrelby/theme/ThemeColor.h"
#include "Sorrelby/resources/SyncTiming.h"
#include "core/engine/WaitTimes.h"
#include "core/values/JSONCoding.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace shipped_resources_test {

namespace fs = std::filesystem;

const fs::path shipped = fs::path(SORRELBY_SOURCE_DIR) / "resources";

// Reads its file strictly: throws on any fault, returns how many entries it read.
using Reader = std::function<std::size_t(const ResourceBundle&)>;

struct Row {
  std::string path;
  Reader read;
};

std::size_t stringTable(const ResourceBundle& bundle, std::string_view language) {
  const auto table = bundle.stringTable(language);
  if (!table) throw std::runtime_error("missing");
  return table->size();
}

// Every article decodes and builds; none is left out.
std::size_t news(const ResourceBundle& bundle, std::string_view folder) {
  const auto file = decodingResource(resourceFile("news", folder),
                                     [&] { return decodeAs<Article::File>(requiredJSON(bundle, "news", folder)); });
  for (const auto& item : file.articles) {
    if (!Article::fromItem(item, {}, "fr", nonBreakingSpacesByLanguage())) {
      throw std::runtime_error("the article " + item.id + " does not build");
    }
  }
  return file.articles.size();
}

Catalog::File catalogFile(const ResourceBundle& bundle, std::string_view folder) {
  return decodingResource(resourceFile("catalog", folder),
                          [&] { return decodeAs<Catalog::File>(requiredJSON(bundle, "catalog", folder)); });
}

std::set<std::string> catalogIds(const Catalog::File& file) {
  std::set<std::string> ids;
  for (const auto& entry : file.entries) ids.insert(entry.id);
  return ids;
}

// Every entry read, once per id, of a built-in category, its title and note in both languages.
std::size_t catalog(const ResourceBundle& bundle, std::string_view folder) {
  const Catalog::File file = catalogFile(bundle, folder);
  std::set<std::string> categories;
  for (const auto& category : CategoryStyles::decodeOriginals(requiredJSON(bundle, "categories"))) {
    categories.insert(category.id);
  }
  std::set<std::string> ids;
  for (const auto& entry : file.entries) {
    if (!ids.insert(entry.id).second) throw std::runtime_error(entry.id + " twice");
    if (!categories.contains(entry.category)) throw std::runtime_error(entry.id + ": no category " + entry.category);
    for (const DataText::Table* texts : {&entry.title, entry.note ? &*entry.note : nullptr}) {
      if (texts == nullptr) continue;
      for (const char* language : {"fr", "en"}) {
        const auto text = texts->find(language);
        if (text == texts->end() || text->second.empty()) {
          throw std::runtime_error(entry.id + ": a text missing in " + language);
        }
      }
    }
  }
  const auto location = bundle.url("catalog", "json", folder).value();
  if (Catalog::load(bundle, location, {}, "fr", {}).entries.size() != file.entries.size()) {
    throw std::runtime_error("entries left out");
  }
  if (folder != "content/world" && file.without) {
    const auto world = catalogIds(catalogFile(bundle, "content/world"));
    for (const auto& id : *file.without) {
      if (!world.contains(id)) throw std::runtime_error("\"without\" names " + id + ", no world entry");
    }
  }
  return file.entries.size();
}

// The waits of entries of the country's catalogue, under postal prefixes that can match.
std::size_t waitTimes(const ResourceBundle& bundle, std::string_view folder) {
  const auto table = decodingResource(resourceFile("wait-times", folder), [&] {
    return decodeAs<WaitTimes>(requiredJSON(bundle, "wait-times", folder));
  });
  std::set<std::string> entries = catalogIds(catalogFile(bundle, "content/world"));
  if (bundle.url("catalog", "json", folder)) entries.merge(catalogIds(catalogFile(bundle, folder)));
  const auto checkIds = [&entries](const WaitTimes::Waits& waits) {
    for (const auto& [id, wait] : waits) {
      if (!entries.contains(id)) throw std::runtime_error("a wait for " + id + ", no catalogue entry");
    }
  };
  checkIds(table.defaultWaits);
  for (const auto& zone : table.zones) {
    checkIds(zone.waitDays);
    for (const auto& prefix : zone.postalCodes) {
      if (prefix.empty() || WaitTimes::postalKey(prefix) != prefix) {
        throw std::runtime_error(zone.id + ": the prefix \"" + prefix + "\" never matches");
      }
    }
  }
  return table.defaultWaits.size() + table.zones.size();
}

// Lower-case codes, each once, in languages the program has; every country folder listed.
std::size_t countries(const ResourceBundle& bundle) {
  const auto list = CountryData::readCountries(bundle);
  const auto programLanguages = bundle.localizations();
  std::set<std::string> codes;
  for (const auto& country : list) {
    if (country.code.empty() || country.code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
      throw std::runtime_error("the code \"" + country.code + "\" is not in lower-case letters");
    }
    if (!codes.insert(country.code).second) throw std::runtime_error(country.code + " twice");
    if (country.languages.empty()) throw std::runtime_error(country.code + " has no language");
    for (const auto& language : country.languages) {
      if (std::find(programLanguages.begin(), programLanguages.end(), language) == programLanguages.end()) {
        throw std::runtime_error(country.code + ": the program has no language " + language);
      }
    }
  }
  for (const auto& entry : fs::directory_iterator(shipped / "content")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "world" && !codes.contains(name)) {
      throw std::runtime_error("the folder " + name + " is no listed country");
    }
  }
  return list.size();
}

std::size_t domains(const ResourceBundle& bundle) {
  const Domains::Hosts hosts = Domains::load(bundle).hosts;
  for (const auto* host : {&hosts.www, &hosts.account, &hosts.api}) {
    if (host->empty()) throw std::runtime_error("an empty host");
  }
  return 3;
}

std::size_t formChoices(const ResourceBundle& bundle) {
  const FormRules rules = FormRules::load(bundle);
  return rules.rhythm.choices.size() + rules.waitDays.choices.size() + rules.within.choices.size() +
         rules.lastAgo.choices.size();
}

// In each language, every event of the file is in the week.
std::size_t demoWeek(const ResourceBundle& bundle) {
  const std::size_t written = decodingResource(resourceFile("demo"), [&] {
    return requiredJSON(bundle, "demo").asObject().find("agenda")->asArray().size();
  });
  for (const char* language : {"fr", "en"}) {
    if (DemoData::load(bundle, language).weeklyAgenda.size() != written) {
      throw std::runtime_error(std::string("events left out in ") + language);
    }
  }
  return written;
}

// Exactly the built-in categories the program names; any other would be named "Other".
std::size_t categories(const ResourceBundle& bundle) {
  const auto originals = decodingResource(resourceFile("categories"), [&] {
    return CategoryStyles::decodeOriginals(requiredJSON(bundle, "categories"));
  });
  std::set<std::string> ids;
  for (const auto& category : originals) {
    if (!ids.insert(category.id).second) throw std::runtime_error(category.id + " twice");
    if (!Color::paletteColor(category.color)) {
      throw std::runtime_error(category.id + ": " + category.color + " is no palette key");
    }
  }
  if (ids != std::set<std::string>{"health", "home", "car", "papers", "family", "other"}) {
    throw std::runtime_error("not the six built-in categories");
  }
  return originals.size();
}

// The numbers the sync driver relies on: a retry wait for every failure, none below a
// second, and mass-deletion and snapshot shares that are shares.
std::size_t syncTiming(const ResourceBundle& bundle) {
  const SyncTiming timing = SyncTiming::load(bundle);
  if (timing.retrySeconds.empty()) throw std::runtime_error("no retry wait");
  for (const std::int64_t wait : timing.retrySeconds) {
    if (wait < 1) throw std::runtime_error("a retry wait below 1 second");
  }
  if (timing.journal.massDeletionLines < 1) throw std::runtime_error("massDeletionLines below 1");
  for (const double share : {timing.journal.massDeletionShare, timing.journal.snapshotAfterShare}) {
    if (!(share > 0 && share <= 1)) throw std::runtime_error("a share outside (0, 1]");
  }
  return timing.retrySeconds.size();
}

// Limits that can be met, and the production address at the api host of the domains.
std::size_t serviceDescription(const ResourceBundle& bundle) {
  const CloudAPI api = CloudAPI::load(bundle);
  const CloudAPI::Info::Limits& limits = api.info.limits;
  if (limits.passwordMinLength > limits.passwordMaxLength) throw std::runtime_error("password minimum above maximum");
  if (limits.maxBatchBytes >= limits.maxSnapshotBytes) throw std::runtime_error("batch limit not below snapshot limit");
  if (api.servers.empty() || api.servers.front().url != "https://" + Domains::load(bundle).hosts.api) {
    throw std::runtime_error("the first server is not the api host of domains.json");
  }
  return api.servers.size();
}

// The desktop entry: the keys the desktop reads to start the program, show it and
// hand it sign-in links (desktop-file-validate checks the rest in the desktop test).
std::size_t desktopEntry(const ResourceBundle& bundle) {
  const auto text = bundle.contents("sorrelby", "desktop");
  if (!text) throw std::runtime_error("missing");
  std::map<std::string, std::string> keys;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    const auto equal = line.find('=');
    if (equal != std::string::npos) keys[line.substr(0, equal)] = line.substr(equal + 1);
  }
  const std::map<std::string, std::string> required = {{"Exec", "sorrelby %u"},
                                                        {"Icon", "sorrelby"},
                                                        {"MimeType", "x-scheme-handler/sorrelby;"},
                                                        {"StartupWMClass", "sorrelby"}};
  for (const auto& [key, value] : required) {
    if (keys[key] != value) throw std::runtime_error(key + " is not " + value);
  }
  for (const char* key : {"Name", "Comment", "Comment[fr]"}) {
    if (keys[key].empty()) throw std::runtime_error(std::string("no ") + key);
  }
  return keys.size();
}

// The ten answer keys with the field types that give their JSON types, counts within
// 1 to 99, examples in both languages, and a schema that is accepted.
std::size_t assistant(const ResourceBundle& bundle) {
  const auto file = decodingResource(resourceFile("assist"), [&] {
    return decodeAs<ThingAssistant::File>(requiredJSON(bundle, "assist"));
  });
  const std::map<std::string, std::string> types = {
      {"title", "string"},           {"kind", "string"},     {"onlyOnce", "boolean"},
      {"every", "integer"},          {"unit", "string"},     {"needsAppointment", "boolean"},
      {"lastTime", "string"},        {"lastAgoCount", "integer"}, {"lastAgoUnit", "string"},
      {"suggestion", "string"}};
  std::set<std::string> named;
  for (const auto& field : file.fields) {
    named.insert(field.name);
    const auto expected = types.find(field.name);
    if (expected == types.end()) continue;
    // Any type but "boolean" and "integer" gives a text.
    const bool isText = field.type != "boolean" && field.type != "integer";
    if (expected->second == "string" ? !isText : field.type != expected->second) {
      throw std::runtime_error(field.name + " is of type " + field.type);
    }
    if (field.type == "integer" && (field.minimum != 1 || field.maximum != 99)) {
      throw std::runtime_error(field.name + " is not bounded 1 to 99");
    }
  }
  for (const auto& [key, type] : types) {
    if (!named.contains(key)) throw std::runtime_error("no field " + key);
  }
  for (const char* language : {"fr", "en"}) {
    if (!file.examples.contains(language)) throw std::runtime_error(std::string("no examples in ") + language);
  }
  const CategoryStyles styles(CategoryStyles::decodeOriginals(requiredJSON(bundle, "categories")));
  const auto location = bundle.url("catalog", "json", "content/world").value();
  const auto catalog = Catalog::load(bundle, location, {}, "fr", {}).entries;
  ThingAssistant::schema(file.fields, catalog, styles);
  if (ThingAssistant::readPromptFile(bundle) != file) throw std::runtime_error("the assistant reads it otherwise");
  return file.fields.size();
}

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"strings/fr.json", [](const ResourceBundle& b) { return stringTable(b, "fr"); }},
      {"strings/en.json", [](const ResourceBundle& b) { return stringTable(b, "en"); }},
      {"content/world/news.json", [](const ResourceBundle& b) { return news(b, "content/world"); }},
      {"content/fr/news.json", [](const ResourceBundle& b) { return news(b, "content/fr"); }},
      {"content/fr/wait-times.json", [](const ResourceBundle& b) { return waitTimes(b, "content/fr"); }},
      {"content/world/catalog.json", [](const ResourceBundle& b) { return catalog(b, "content/world"); }},
      {"content/fr/catalog.json", [](const ResourceBundle& b) { return catalog(b, "content/fr"); }},
      {"content/countries.json", countries},
      {"domains.json", domains},
      {"slots.json",
       [](const ResourceBundle& b) {
         SlotRules::load(b);
         return std::size_t{1};
       }},
      {"form.json", formChoices},
      {"demo.json", demoWeek},
      {"blocks.json",
       [](const ResourceBundle& b) {
         loadBlockDrawing(b);
         return std::size_t{1};
       }},
      {"categories.json", categories},
      {"sync.json", syncTiming},
      {"cloud.openapi.json", serviceDescription},
      {"sorrelby.desktop", desktopEntry},
      {"assist.json", assistant},
  };
  return table;
}

// The files below `root` that no row claims, as paths relative to it, fonts/, icons/ and images/ aside.
std::set<std::string> unclaimedFiles(const fs::path& root, const std::vector<Row>& table) {
  std::set<std::string> claimed;
  for (const auto& row : table) claimed.insert(row.path);
  std::set<std::string> unclaimed;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    const std::string path = fs::relative(entry->path(), root).generic_string();
    if (entry.depth() == 0 && entry->is_directory() && (path == "fonts" || path == "icons" || path == "images")) {
      entry.disable_recursion_pending();
      continue;
    }
    if (!entry->is_directory() && !claimed.contains(path)) unclaimed.insert(path);
  }
  return unclaimed;
}

TEST(ShippedResources, EveryFileIsClaimedAndReadsStrictly) {
  EXPECT_EQ(unclaimedFiles(shipped, rows()), std::set<std::string>{}) << "files without a row";
  const FolderBundle bundle(shipped);
  std::set<std::string> paths;
  for (const auto& row : rows()) {
    EXPECT_TRUE(paths.insert(row.path).second) << row.path << " has two rows";
    try {
      EXPECT_GT(row.read(bundle), 0u) << row.path << " reads as empty";
    } catch (const std::exception& error) {
      ADD_FAILURE() << row.path << ": " << error.what();
    }
  }
}

TEST(ShippedResources, AFileNoRowClaimsIsFound) {
  const TempFolder folder;
  for (const char* path : {"a.json", "strings/xx.json", "extra/notes.txt", "fonts/Face.ttf", "icons/clock.svg",
                           "content/fonts/x.json"}) {
    fs::create_directories((folder.path() / path).parent_path());
    std::ofstream(folder.path() / path) << "{}";
  }
  const std::vector<Row> table = {{"a.json", {}}, {"strings/xx.json", {}}};
  EXPECT_EQ(unclaimedFiles(folder.path(), table), (std::set<std::string>{"content/fonts/x.json", "extra/notes.txt"}));
}

TEST(ShippedResources, DemoTitlesInBothLanguagesAndOnePerWeekday) {
  const FolderBundle bundle(shipped);
  const JSONValue file = JSONValue::parse(bundle.contents("demo", "json").value());
  for (const auto& event : file.asObject().find("agenda")->asArray()) {
    const auto titles = decodeAs<DataText::Table>(*event.asObject().find("title"));
    for (const char* language : {"fr", "en"}) {
      const auto title = titles.find(language);
      EXPECT_TRUE(title != titles.end() && !title->second.empty())
          << event.canonical() << " has no title in " << language;
    }
  }
  // The views tell demo events apart by day and title.
  for (const char* language : {"fr", "en"}) {
    std::set<std::pair<std::int64_t, std::string>> seen;
    for (const auto& event : DemoData::load(bundle, language).weeklyAgenda) {
      EXPECT_TRUE(seen.emplace(event.weekday, event.title).second)
          << event.title << " twice on weekday " << event.weekday << " in " << language;
    }
  }
}

}  // namespace shipped_resources_test
}  // namespace sorrelby
