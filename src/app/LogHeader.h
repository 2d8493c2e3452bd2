#pragma once

#include <QLabel>

// The column header over the log: a label whose text moves sideways with
// the list's rows, so each caption stays over its column when the list is
// scrolled.
class LogHeader final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Pixels the list is scrolled sideways; the text moves left by as many.
    void setOffset(int offset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_offset = 0;
};
