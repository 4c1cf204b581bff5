#pragma once

#include <QLineEdit>
#include <functional>

// A single-line edit for numbers. Focused, it shows the plain number with Decimals decimals
// and filters the keys typed; not focused, it paints the number with thousands separators
// (ShowSeparator) in the configured alignment; leaving it checks the range MinValue..MaxValue
// (both 0: no range) and keeps the focus when the value is outside.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TNumEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    bool ShowSeparator = true;
    double MinValue = 0;
    double MaxValue = 0;
    std::function<void(QObject *sender)> OnOutOfRange;

    double Value() const;
    void setValue(double value);

    // The text painted while the control has no focus.
    QString formattedText() const;
    // Whether the value satisfies the range (always, with no range).
    bool inRange() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QChar decimalSeparator() const;
    QString fixedText(double value) const;
    void refuse();
    void toggleSign();

    TAlignment m_alignment = TAlignment::taRightJustify;
    int m_decimals = 2;
    bool m_selectOnClick = false;
};
