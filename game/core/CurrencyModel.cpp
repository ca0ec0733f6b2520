// CurrencyModel: announced, stored amount changes and loading from the stored text.
#include "game/core/CurrencyModel.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/AmountText.h"

namespace hexpress {
namespace {
const std::string kEmpty;
}

void CurrencyModel::SetAmount(uint64_t value) {
  if (value == _amount) return;
  uint64_t previous = _amount;
  _amount = value;
  ON_AMOUNT_CHANGE.Raise(previous, value);
  // A subscriber may have changed the amount again; what counts is where it ends up.
  SaveCurrency(_amount);
}

void CurrencyModel::LoadCurrency() {
  if (!_config || _config->playerPrefsKey.empty()) {
    hx::LogError("CurrencyModel. Has No Config.");
    return;
  }
  const std::string& key = _config->playerPrefsKey;
  std::string text = hx::Settings::Get().GetString(key, _config->defaultAmount);
  std::optional<uint64_t> amount = ParseAmount(text);
  if (!amount) {
    hx::LogError("CurrencyModel. Amount under \"" + key + "\" is not a decimal amount: \"" + text + "\". Loading 0.");
    amount = 0;
  }
  SetAmount(*amount);
}

void CurrencyModel::SaveCurrency(uint64_t value) {
  // Without a key there is nowhere to store; LoadCurrency has reported the missing record.
  if (!_config || _config->playerPrefsKey.empty()) return;
  hx::Settings::Get().SetString(_config->playerPrefsKey, AmountToText(value));
}

const std::string& CurrencyModel::GetID() const { return _config ? _config->ID : kEmpty; }
int32_t CurrencyModel::GetSpriteID() const { return _config ? _config->spriteID : 0; }
const std::string& CurrencyModel::GetDefaultAmount() const { return _config ? _config->defaultAmount : kEmpty; }
const std::string& CurrencyModel::GetPlayerPrefsKey() const { return _config ? _config->playerPrefsKey : kEmpty; }
const hx::Template* CurrencyModel::GetSkin() const { return _config ? _config->skin : nullptr; }

}  // namespace hexpress
