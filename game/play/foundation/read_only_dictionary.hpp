/*
 * Wraps a shared dictionary and forwards reads straight to it, with no cache of its own, so
 * answers follow its current contents. The stored pointer is to a const dictionary, so the
 * iterators and references handed out are const as well. Mutators exist just to refuse: they all
 * end in one private function that throws.
 */
#pragma once
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// An operation a read-only container refuses.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A view of a dictionary that allows no changes. The view shares the dictionary (later
// changes to it are seen) and keeps it alive. Every mutator throws NotSupportedError
// "This dictionary is read-only".
template <class TKey, class TValue, class Dictionary = std::unordered_map<TKey, TValue>>
class ReadOnlyDictionary {
public:
    using Pair = std::pair<const TKey, TValue>;

    explicit ReadOnlyDictionary(std::shared_ptr<const Dictionary> dictionary) : dictionary_(std::move(dictionary)) {
        // Tests the member, since the parameter has been moved from; later methods rely on it and
        // dereference without a check.
        if (!dictionary_) throw std::invalid_argument("ReadOnlyDictionary needs a dictionary.");
    }

    bool ContainsKey(const TKey& key) const { return dictionary_->count(key) != 0; }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = dictionary_->find(key);
        // A missing key overwrites the caller's variable with a default value, so TValue must be
        // default constructible.
        value = it == dictionary_->end() ? TValue{} : it->second;
        return it != dictionary_->end();
    }
    // std::out_of_range for a missing key.
    const TValue& operator[](const TKey& key) const { return dictionary_->at(key); }
    // Returns a copy in the dictionary's own order, which for the default unordered_map is
    // unspecified. Values walks the same way, so positions match as long as the dictionary does
    // not change between the calls.
    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        for (const auto& [k, v] : *dictionary_) out.push_back(k);
        return out;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> out;
        for (const auto& [k, v] : *dictionary_) out.push_back(v);
        return out;
    }
    int Count() const { return static_cast<int>(dictionary_->size()); }
    // Both the key and its value must match; a present key with another value gives false.
    bool Contains(const std::pair<TKey, TValue>& pair) const {
        auto it = dictionary_->find(pair.first);
        return it != dictionary_->end() && it->second == pair.second;
    }
    void CopyTo(std::vector<std::pair<TKey, TValue>>& array, int index) const {
        // Checked before any write, so a failure leaves the array untouched. Four entries from
        // index 3 need a size of at least 7.
        if (index < 0 || static_cast<size_t>(index) + dictionary_->size() > array.size())
            throw std::out_of_range("The array is too small for the entries.");
        for (const auto& entry : *dictionary_) array[static_cast<size_t>(index++)] = entry;
    }
    auto begin() const { return dictionary_->begin(); }
    auto end() const { return dictionary_->end(); }
    bool IsReadOnly() const { return true; }

    [[noreturn]] void Add(const TKey&, const TValue&) { ReadOnly(); }
    [[noreturn]] void Add(const std::pair<TKey, TValue>&) { ReadOnly(); }
    // It never returns, so no bool result is needed.
    [[noreturn]] bool Remove(const TKey&) { ReadOnly(); }
    [[noreturn]] bool Remove(const std::pair<TKey, TValue>&) { ReadOnly(); }
    [[noreturn]] void Set(const TKey&, const TValue&) { ReadOnly(); }
    [[noreturn]] void Clear() { ReadOnly(); }

private:
    [[noreturn]] static void ReadOnly() { throw NotSupportedError("This dictionary is read-only"); }
    std::shared_ptr<const Dictionary> dictionary_;
};
