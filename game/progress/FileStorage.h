#pragma once
// Named variables saved one JSON file each. T is an enumeration whose constants, valued
// 0, 1, 2 ... in declaration order, name the variables; it comes with an ADL function
// `StorageVariableNames(T)` giving the constants' names, which are also the file names.
//
// Every variable read or written is kept in memory: a file is read the first time its variable
// is needed and written when a caller asks. Values are bools and integers, or records and lists
// held by std::shared_ptr (see VariableValue): a caller that changes a returned record or list
// changes the stored value, and the next saving Set writes it.
//
// Every write replaces the file atomically (AtomicFile), so a crash or a kill mid-save leaves
// the old or the new content. A failed write is logged and the value still counts as saved.
// A file holds at most JsonCodec::MaxFileBytes; a larger one counts as unreadable. An unreadable
// file that a default is about to replace is first moved aside as a numbered copy (<name>.bad1,
// see KeptCopies), so one bad value never costs the player the rest of the file.
// Main thread only; all file access is synchronous.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/AtomicFile.h"
#include "game/progress/ValueChange.h"
#include "game/progress/Variable.h"
#include "game/progress/VariableValue.h"
#include "game/util/JsonCodec.h"
#include "game/util/Utils.h"

namespace roomhop {

template <class T>
concept StorageVariables = std::is_enum_v<T> && requires(T t) {
    { StorageVariableNames(t) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <StorageVariables T>
class FileStorage {
public:
    using Change = ValueChange<T>;
    using ChangeHandler = std::function<void(const Change&)>;

    // Raised when a variable's in-memory value is set, read for the first time or destroyed.
    engine::Event<const Change&> OnValueChangeEvent;

    // The files go straight into `dataFolder`, unless a subclass names another folder.
    explicit FileStorage(const std::filesystem::path& dataFolder) : _path((dataFolder / "").string()) {
        _values.resize(Names().size());
        CreateFolder();
    }
    virtual ~FileStorage() = default;
    FileStorage(const FileStorage&) = delete;
    FileStorage& operator=(const FileStorage&) = delete;

    // There is no editor build, so files always carry the device names (no extension).
    static std::string Prefix() { return ""; }

    // How many copies of unreadable files are kept per variable: <name>.bad1 is the newest,
    // <name>.bad<KeptCopies> the oldest; one more pushes the oldest out.
    static constexpr int KeptCopies = 3;
    // Where the n-th newest copy of the variable's unreadable file is kept (1 <= n <= KeptCopies).
    std::filesystem::path GetKeptCopyPath(T type, int n) const { return KeptCopy(FilePath(Index(type)), n); }

    // SetSave(false) turns disk writes off; values set meanwhile stay unsaved until a Save() or
    // saving Set after SetSave(true).
    void SetSave(bool a) { _noSave = !a; }

    // A handler tied to `owner`, so it ends with it. Never registers an owner twice: any
    // handler it already has here is replaced.
    void Subscribe(const engine::Object& owner, ChangeHandler handler) {
        OnValueChangeEvent.Disconnect(owner);
        OnValueChangeEvent.Connect(owner, std::move(handler));
    }
    void Unsubscribe(const engine::Object& owner) { OnValueChangeEvent.Disconnect(owner); }

    virtual std::string GetIndexName(int i) const {
        const auto names = Names();
        if (i < 0 || static_cast<size_t>(i) >= names.size()) return {};
        return std::string(names[static_cast<size_t>(i)]);
    }

    // Writes one filled slot. It counts as saved before the write, so a failed write is logged
    // once and not retried by Save().
    virtual void SaveVariable(Variable& n) {
        if (_noSave) return;
        size_t i = 0;
        while (i < _values.size() && _values[i].get() != &n)
            ++i;
        if (i == _values.size()) return;  // not one of ours
        n.Saved = true;
        std::string text;
        try {
            text = n.Value.ToJson();
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            return;
        }
        // A file that already holds these bytes is left alone: a start that saves what it just
        // read waits for no flush.
        const std::string error = engine::AtomicFile::WriteIfChanged(FilePath(i), text);
        if (!error.empty()) engine::Log::Error(error);
    }

    // Writes every filled, unsaved slot in slot order.
    virtual void Save() {
        for (auto& slot : _values)
            if (slot && !slot->Saved) SaveVariable(*slot);
    }

    // Stores `val` (unsaved), raises the change event, and with `save` rewrites the file even
    // when the value did not change.
    template <StorableValue V>
    void Set(T type, V val, bool save) {
        const size_t i = Index(type);
        const VariableValue was = _values[i] ? _values[i]->Value : VariableValue{};
        if (!_values[i]) _values[i] = std::make_unique<Variable>();
        _values[i]->Value = VariableValue::Of(std::move(val));
        _values[i]->Saved = false;
        RaiseChange(was, _values[i]->Value, type);
        // A handler may have destroyed the slot meanwhile.
        if (save && _values[i]) SaveVariable(*_values[i]);
    }

    // The value, reading the file on first use. A missing or unreadable file is logged and gives
    // nothing (V{}).
    template <StorableValue V>
    V Load(T type) {
        const size_t i = Index(type);
        if (_values[i]) return Unbox<V>(_values[i]->Value, type);
        try {
            std::string error;
            const auto text = engine::AtomicFile::Read(FilePath(i), &error, JsonCodec::MaxFileBytes);
            if (!text) throw std::runtime_error(error);
            _values[i] =
                std::make_unique<Variable>(Variable{VariableValue::Of(Utils::FromJson<V>(*text)), true});
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        if (!_values[i]) return V{};
        const VariableValue value = _values[i]->Value;
        RaiseChange({}, value, type);
        return Unbox<V>(value, type);
    }

    // The value, falling back to `def`. A missing file gives `def` without writing it. A file
    // that cannot be read or parsed as V (or holds null) is replaced by `def`, written at once,
    // after it was kept as <name>.bad1 with one error line naming the copy (KeepUnreadable).
    template <StorableValue V>
    V LoadDefault(T type, V def) {
        const size_t i = Index(type);
        const VariableValue was = _values[i] ? _values[i]->Value : VariableValue{};
        if (_values[i] && !_values[i]->Value.IsNothing()) return Unbox<V>(_values[i]->Value, type);
        if (_values[i]) _values[i]->Value = VariableValue::Of(def);
        const std::filesystem::path file = FilePath(i);
        if (IsFile(file)) {
            std::string why;  // empty while the file reads
            try {
                const auto text = engine::AtomicFile::Read(file, &why, JsonCodec::MaxFileBytes);
                if (text) {
                    VariableValue parsed = VariableValue::Of(Utils::FromJson<V>(*text));
                    // The text null leaves the slot as it was.
                    if (parsed.IsNothing())
                        why = "holds null";
                    else
                        _values[i] = std::make_unique<Variable>(Variable{std::move(parsed), true});
                }
            } catch (const std::exception& e) {
                why = e.what();
            }
            if (!why.empty()) KeepUnreadable(file, why);
        } else {
            _values[i] = std::make_unique<Variable>(Variable{VariableValue::Of(def), true});
        }
        if (!_values[i]) Set(type, def, true);
        if (!_values[i]) return def;  // a change handler destroyed it again
        const VariableValue value = _values[i]->Value;
        RaiseChange(was, value, type);
        return Unbox<V>(value, type);
    }

    // Whether the variable is in memory or has a file. A file-system error is logged: false.
    bool IsExist(T type) {
        const size_t i = Index(type);
        if (_values[i]) return true;
        std::error_code ec;
        const auto status = std::filesystem::status(FilePath(i), ec);
        if (status.type() == std::filesystem::file_type::not_found) return false;
        if (ec) {
            engine::Log::Error(ec.message() + ": " + FilePath(i).string());
            return false;
        }
        return std::filesystem::is_regular_file(status);
    }

    // Deletes the file and empties the slot, so the next read goes to the disk again.
    void Destroy(T type) {
        const size_t i = Index(type);
        const VariableValue was = _values[i] ? _values[i]->Value : VariableValue{};
        try {
            const std::filesystem::path file = FilePath(i);
            if (IsFile(file)) std::filesystem::remove(file);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        RaiseChange(was, {}, type);
        _values[i].reset();
    }

    // Deletes every file and sub-folder inside the folder; the values in memory stay.
    void Clear() {
        try {
            for (const auto& entry : std::filesystem::directory_iterator(GetPath())) {
                if (entry.is_directory() && !entry.is_symlink())
                    std::filesystem::remove_all(entry.path());
                else
                    std::filesystem::remove(entry.path());
            }
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }

    // Where the variable's file lives (whether or not it exists).
    std::filesystem::path GetFilePath(T type) const { return FilePath(Index(type)); }

protected:
    // The folder holding the files, ending with a separator.
    virtual const std::string& GetPath() const { return _path; }

    // Creates GetPath() with any missing parents; a failure is logged and the store still works
    // from memory (writes fail and are logged, reads give defaults). A subclass that names its
    // own folder calls it from its constructor.
    void CreateFolder() const {
        try {
            const std::filesystem::path folder(GetPath());
            if (!std::filesystem::exists(folder)) std::filesystem::create_directories(folder);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }

    std::string _path;

private:
    static std::span<const std::string_view> Names() { return StorageVariableNames(T{}); }

    static size_t Index(T type) {
        const auto i = static_cast<size_t>(static_cast<std::underlying_type_t<T>>(type));
        if (i >= Names().size())
            throw std::out_of_range("FileStorage: no variable with value " + std::to_string(i));
        return i;
    }

    std::filesystem::path FilePath(size_t i) const {
        return std::filesystem::path(GetPath() + GetIndexName(static_cast<int>(i)) + Prefix());
    }

    static std::filesystem::path KeptCopy(const std::filesystem::path& file, int n) {
        return std::filesystem::path(file.string() + ".bad" + std::to_string(n));
    }

    // Moves the unreadable `file` aside as <file>.bad1, shifting the older copies up by one
    // (.bad1 -> .bad2 ...; the oldest is replaced), and logs one error line naming the copy. Only
    // names change, inside the folder: the bytes stay as they were, and a symlink moves as a link,
    // never followed. A copy that cannot be made is said in the same line; the save goes on.
    static void KeepUnreadable(const std::filesystem::path& file, const std::string& why) {
        std::error_code ec;
        for (int n = KeptCopies; n > 1; --n)
            std::filesystem::rename(KeptCopy(file, n - 1), KeptCopy(file, n), ec);  // gaps are fine
        const std::filesystem::path copy = KeptCopy(file, 1);
        std::filesystem::rename(file, copy, ec);
        engine::Log::Error(
            "unreadable save " + file.string() + " (" + why + "): replaced by the default, " +
            (ec ? "and the file could not be kept: " + ec.message() : "the file kept as " + copy.string()));
    }

    // A directory or a device where the file should be counts as no file.
    static bool IsFile(const std::filesystem::path& file) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }

    template <StorableValue V>
    V Unbox(const VariableValue& value, T type) const {
        if (value.IsNothing()) return V{};
        if (const V* v = value.As<V>()) return *v;
        throw std::logic_error("FileStorage: " + GetIndexName(static_cast<int>(Index(type))) +
                               " holds a value of another type");
    }

    void RaiseChange(const VariableValue& was, const VariableValue& become, T type) {
        if (!OnValueChangeEvent.HasConnections()) return;
        try {
            OnValueChangeEvent.Raise(Change{was, become, type});
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }

    std::vector<std::unique_ptr<Variable>> _values;  // null: not read or set yet
    bool _noSave = false;
};

}  // namespace roomhop
