#pragma once
// Record navigator: first, prior, next, last, insert, delete, edit, post, cancel and refresh
// buttons over a data source, each enabled only when its command can run.
#include <QPointer>
#include <QWidget>
#include <array>

class QToolButton;

namespace tavio {

class DataSource;

class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
    static constexpr int buttonCount = nbRefresh + 1;

    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const { return m_ds; }

    QToolButton* button(Button b) const { return m_buttons[size_t(b)]; }
    void setButtonVisible(Button b, bool visible);
    // Runs a button's command as a click does; errors are shown, a silent refusal is not.
    void click(Button b);
    // Deleting asks first (default).
    bool confirmDelete = true;

Q_SIGNALS:
    // After a button's command ran (also when it failed).
    void clicked(tavio::TDBNavigator::Button button);

private:
    void updateButtons();
    void run(Button b);

    QPointer<DataSource> m_ds;
    std::array<QToolButton*, buttonCount> m_buttons{};
};

} // namespace tavio
