#pragma once

#include <QDialog>

class QLabel;

namespace dolvero::pos {

// The splash window of the start-up: borderless and centred, with the
// program's title and revision. It deletes itself when it closes.
class TSplash : public QDialog
{
    Q_OBJECT

public:
    explicit TSplash(QWidget *parent = nullptr);

    QLabel *Label1;       // "Aguarde... Carregando o Sistema"
    QLabel *LabelTitulo;  // "KELMOPDV " + major.minor
    QLabel *LabelRevisao; // "Revisão: " + the build number, at least three digits

private:
    void FormCreate();
};

} // namespace dolvero::pos
