#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;

namespace dolvero {

// The box that asks for one line of text: a caption, a prompt over the
// edit, "OK" (ENTER) and "Cancelar" (ESC). Shown modal through DialogHost,
// so a test's form driver types into `Edit` and ends it with its keys.
class CaixaEntrada : public QDialog
{
    Q_OBJECT

public:
    CaixaEntrada(const QString &titulo, const QString &rotulo, const QString &texto = {}, QWidget *parent = nullptr);

    QLineEdit *Edit;
};

// The text typed, or nothing when the box was cancelled.
std::optional<QString> pedeTexto(const QString &titulo, const QString &rotulo, QWidget *parent = nullptr,
                                 const QString &texto = {});

} // namespace dolvero
