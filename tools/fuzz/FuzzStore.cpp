// Fuzz target for the stored settings: the input is a settings file (optionally followed,
// after a line "=====WAL=====", by its journal), put in a fresh data folder and opened as the
// game opens its store; then everything is read, a few values are written and deleted, and
// the store is opened once more. Damaged files must be set aside or refused, never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/storage/Settings.h"
#include "tools/fuzz/FuzzFolder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = hx::fuzz::FreshFolder("store");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kWal = "\n=====WAL=====\n";
  const size_t cut = input.find(kWal);
  Write(dir / hx::Settings::kFileName, input.substr(0, cut));
  if (cut != std::string_view::npos) Write(dir / "settings.db-wal", input.substr(cut + kWal.size()));

  auto quiet = [](const std::string&) {};
  for (int pass = 0; pass < 2; ++pass) {
    hx::Settings store(dir.string(), quiet, quiet);
    (void)store.KeyCount();
    (void)store.GetInt("licence_number", 1);
    (void)store.GetFloat("BoostTimeLeft", 0);
    (void)store.GetString("currency_cash", "0");
    store.SetString("currency_cash", "251");
    store.SetInt("tutorial_status", 0);
    {
      hx::Settings::Transaction tx(store);
      store.SetInt("a", 1);
      store.DeleteKey("b");
    }
    store.DeleteKey("a");
    if (pass == 1) store.DeleteAll();
  }
  return 0;
}
