#pragma once

#include <QApplication>
#include <QString>

class QImage;
class QWidget;

namespace dolvero::test {

// The README's pictures are drawn from the real windows by small programs
// run by hand (`build/tests/.../render_x docs`). What each of them does first
// and last:
//
//     int main(int argc, char **argv)
//     {
//         test::Retrato retrato(argc, argv);
//         ... the window over a test shop ...
//         return retrato.grava(janela, QStringLiteral("janela.png")) ? 0 : 1;
//     }
class Retrato
{
public:
    // The offscreen platform (unless QT_QPA_PLATFORM names another), the
    // application, and the folder named on the command line ("docs" when
    // none), made when missing.
    Retrato(int &argc, char **argv);

    // The path of a file of the folder.
    QString arquivo(const QString &nome) const;

    // Saves the window as it is drawn (after the pending events), or a
    // picture, into the folder and prints its path; false, said on stderr,
    // when the file cannot be written.
    bool grava(QWidget &janela, const QString &nome) const;
    bool grava(const QImage &imagem, const QString &nome) const;

private:
    static int &plataforma(int &argc);

    QApplication app_;
    QString pasta_;
};

} // namespace dolvero::test
