#include "platform/DataSource.h"

#include <algorithm>

namespace tavio {

DataSource::DataSource(QObject* parent) : QObject(parent) {}
DataSource::~DataSource() = default;

void DataSource::addEditor(const QObject* editor, std::function<void()> write) {
    removeEditor(editor);
    m_editors.emplace_back(editor, std::move(write));
}

void DataSource::removeEditor(const QObject* editor) {
    std::erase_if(m_editors, [editor](const auto& e) { return e.first == editor; });
}

void DataSource::updateRecord() {
    // Indexed, since a writer may add or remove editors; each is copied before it runs.
    for (size_t i = 0; i < m_editors.size(); ++i) {
        const auto write = m_editors[i].second;
        write();
    }
}

} // namespace tavio
