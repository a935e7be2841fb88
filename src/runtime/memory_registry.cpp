#include "runtime/memory_registry.h"

#include <cctype>

namespace saver {

namespace {

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Components separated by "\" with empty ones dropped.
std::string Canonical(const std::string& path) {
    std::string out;
    size_t i = 0;
    while (i < path.size()) {
        const size_t end = path.find('\\', i);
        const size_t stop = end == std::string::npos ? path.size() : end;
        if (stop > i) {
            if (!out.empty()) out += '\\';
            out.append(path, i, stop - i);
        }
        i = stop + 1;
    }
    return out;
}

}  // namespace

MemoryRegistry::Value* MemoryRegistry::Key::Find(const std::string& name) {
    const auto at = byName.find(Upper(name));
    return at == byName.end() ? nullptr : &values[at->second];
}

const MemoryRegistry::Value* MemoryRegistry::Key::Find(const std::string& name) const {
    return const_cast<Key*>(this)->Find(name);
}

void MemoryRegistry::Key::Put(const std::string& name, bool isInteger, uint32_t integer, const std::string& text) {
    const auto [at, added] = byName.try_emplace(Upper(name), values.size());
    if (added) {
        values.push_back(Value{name, isInteger, integer, text});
    } else {
        Value& v = values[at->second];
        v = Value{v.name, isInteger, integer, text};  // the name as first set
    }
}

void MemoryRegistry::Key::Remove(const std::string& name) {
    const auto at = byName.find(Upper(name));
    if (at == byName.end()) return;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(at->second));
    byName.clear();
    for (size_t i = 0; i < values.size(); ++i) byName.emplace(Upper(values[i].name), i);
}

std::string MemoryRegistry::Absolute(const std::string& path) { return Canonical(path); }

std::string MemoryRegistry::Resolve(const std::string& path) const {
    if (!path.empty() && path[0] == '\\') return Canonical(path);
    const std::string base = current_ ? *current_ : std::string();
    return Canonical(base + "\\" + path);
}

MemoryRegistry::Key* MemoryRegistry::FindKey(const std::string& canonical) {
    auto it = keys_.find(Upper(canonical));
    return it == keys_.end() ? nullptr : &it->second;
}

const MemoryRegistry::Key* MemoryRegistry::FindKey(const std::string& canonical) const {
    auto it = keys_.find(Upper(canonical));
    return it == keys_.end() ? nullptr : &it->second;
}

bool MemoryRegistry::Exists(const std::string& canonical) const {
    const std::string upper = Upper(canonical);
    if (keys_.count(upper)) return true;
    // A child's path starts with the parent's and a "\"; the map keeps those together.
    const std::string below = upper.empty() ? upper : upper + "\\";
    const auto next = keys_.lower_bound(below);
    return next != keys_.end() && next->first.compare(0, below.size(), below) == 0;
}

MemoryRegistry::Key* MemoryRegistry::FindOrParent(const std::string& canonical) {
    if (Key* k = FindKey(canonical)) return k;
    if (!Exists(canonical)) return nullptr;
    if (canonical.empty()) return &Root();
    // The parent as its first child spells it.
    const auto child = keys_.lower_bound(Upper(canonical) + "\\");
    return &MakeKey(child->second.path.substr(0, canonical.size()));
}

MemoryRegistry::Key& MemoryRegistry::MakeKey(const std::string& canonical) {
    return keys_.try_emplace(Upper(canonical), Key{canonical, false, {}, {}}).first->second;
}

MemoryRegistry::Key& MemoryRegistry::Current() {
    if (current_) {
        if (Key* k = FindKey(*current_)) return *k;
    }
    return Root();
}

bool MemoryRegistry::KeyExists(const std::string& path) {
    const std::string key = Resolve(path);
    log_.push_back("exists \\" + key);
    const Key* k = FindKey(key);
    return k ? !k->denied : Exists(key);
}

bool MemoryRegistry::OpenKey(const std::string& path, bool create) {
    const std::string key = Resolve(path);
    log_.push_back((create ? "create \\" : "open \\") + key);
    Key* k = FindOrParent(key);
    if (k && k->denied) return false;
    if (!k) {
        if (!create || failWrites_) return false;
        k = &MakeKey(key);
    }
    current_ = k->path;
    return true;
}

void MemoryRegistry::CloseKey() {
    log_.push_back("close");
    current_.reset();
}

bool MemoryRegistry::ValueExists(const std::string& name) { return Current().Find(name) != nullptr; }

int MemoryRegistry::ReadInteger(const std::string& name) {
    log_.push_back("read " + name);
    const Value* v = Current().Find(name);
    if (!v) throw ERegistryException(FormatMessage(msg::RegGetDataFailed, name));
    if (!v->isInteger) throw ERegistryException(FormatMessage(msg::RegInvalidDataType, name));
    return static_cast<int>(v->integer);
}

void MemoryRegistry::WriteInteger(const std::string& name, int value) {
    log_.push_back("write " + name + "=" + std::to_string(value));
    if (failWrites_) throw ERegistryException(FormatMessage(msg::RegSetDataFailed, name));
    Current().Put(name, true, static_cast<uint32_t>(value), {});
}

std::string MemoryRegistry::ReadString(const std::string& name) {
    log_.push_back("read " + name);
    const Value* v = Current().Find(name);
    if (!v) throw ERegistryException(FormatMessage(msg::RegGetDataFailed, name));
    if (v->isInteger) throw ERegistryException(FormatMessage(msg::RegInvalidDataType, name));
    return v->text;
}

void MemoryRegistry::WriteString(const std::string& name, const std::string& value) {
    log_.push_back("write " + name + "=\"" + value + "\"");
    if (failWrites_) throw ERegistryException(FormatMessage(msg::RegSetDataFailed, name));
    Current().Put(name, false, 0, value);
}

void MemoryRegistry::AddKey(const std::string& path) { MakeKey(Absolute(path)); }

void MemoryRegistry::SetInteger(const std::string& path, const std::string& name, uint32_t value) {
    MakeKey(Absolute(path)).Put(name, true, value, {});
}

void MemoryRegistry::SetString(const std::string& path, const std::string& name, const std::string& text) {
    MakeKey(Absolute(path)).Put(name, false, 0, text);
}

bool MemoryRegistry::HasKey(const std::string& path) const { return Exists(Absolute(path)); }

bool MemoryRegistry::HasValue(const std::string& path, const std::string& name) const {
    const Key* k = FindKey(Absolute(path));
    return k && k->Find(name) != nullptr;
}

std::optional<uint32_t> MemoryRegistry::IntegerAt(const std::string& path, const std::string& name) const {
    const Key* k = FindKey(Absolute(path));
    if (!k) return std::nullopt;
    const Value* v = k->Find(name);
    if (!v || !v->isInteger) return std::nullopt;
    return v->integer;
}

std::optional<std::string> MemoryRegistry::StringAt(const std::string& path, const std::string& name) const {
    const Key* k = FindKey(Absolute(path));
    if (!k) return std::nullopt;
    const Value* v = k->Find(name);
    if (!v || v->isInteger) return std::nullopt;
    return v->text;
}

std::vector<std::string> MemoryRegistry::ValueNames(const std::string& path) const {
    std::vector<std::string> names;
    if (const Key* k = FindKey(Absolute(path)))
        for (const Value& v : k->values) names.push_back(v.name);
    return names;
}

const std::vector<MemoryRegistry::Value>* MemoryRegistry::ValuesOf(const std::string& path) const {
    const Key* k = FindKey(Absolute(path));
    return k ? &k->values : nullptr;
}

void MemoryRegistry::RemoveValue(const std::string& path, const std::string& name) {
    if (Key* k = FindKey(Absolute(path))) k->Remove(name);
}

std::vector<std::string> MemoryRegistry::KeyPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : keys_) paths.push_back(entry.second.path);
    return paths;
}

void MemoryRegistry::DenyAccess(const std::string& path) { MakeKey(Absolute(path)).denied = true; }

}  // namespace saver
