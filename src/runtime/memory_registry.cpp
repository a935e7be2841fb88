#include "runtime/memory_registry.h"

#include <cctype>

namespace saver {

namespace {

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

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
    for (Value& v : values)
        if (SameName(v.name, name)) return &v;
    return nullptr;
}

const MemoryRegistry::Value* MemoryRegistry::Key::Find(const std::string& name) const {
    return const_cast<Key*>(this)->Find(name);
}

void MemoryRegistry::Key::Put(const std::string& name, bool isInteger, uint32_t integer, const std::string& text) {
    if (Value* v = Find(name)) {
        *v = Value{v->name, isInteger, integer, text};  // the name as first set
    } else {
        values.push_back(Value{name, isInteger, integer, text});
    }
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

MemoryRegistry::Key& MemoryRegistry::MakeKey(const std::string& canonical) {
    // Parents come into being with their children, as with the real registry.
    for (size_t at = canonical.find('\\'); at != std::string::npos; at = canonical.find('\\', at + 1)) {
        const std::string parent = canonical.substr(0, at);
        keys_.try_emplace(Upper(parent), Key{parent, false, {}});
    }
    return keys_.try_emplace(Upper(canonical), Key{canonical, false, {}}).first->second;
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
    return k && !k->denied;
}

bool MemoryRegistry::OpenKey(const std::string& path, bool create) {
    const std::string key = Resolve(path);
    log_.push_back((create ? "create \\" : "open \\") + key);
    Key* k = FindKey(key);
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

bool MemoryRegistry::HasKey(const std::string& path) const { return FindKey(Absolute(path)) != nullptr; }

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

std::vector<std::string> MemoryRegistry::KeyPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : keys_) paths.push_back(entry.second.path);
    return paths;
}

void MemoryRegistry::DenyAccess(const std::string& path) { MakeKey(Absolute(path)).denied = true; }

}  // namespace saver
