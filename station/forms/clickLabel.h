#pragma once
#include <QLabel>

// A label that takes clicks: the transparent areas over painted buttons and
// keys, and the image controls of the screens.  Like the labels the program
// was designed with, the click happens when the button is released over it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr, const QString& name = QString());
    // Transparent: no background of its own, only its caption if any.
    void setTransparent(bool transparent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
