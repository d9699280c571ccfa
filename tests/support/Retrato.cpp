/*
 * Opens an offscreen Qt application for a program that draws pictures and saves images in its
 * folder; the widget overload of grava() hands its grab to the image one.
 */
#include "tests/support/Retrato.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace dolvero::test {

// Called inside app_'s initializer because QApplication chooses its platform while being
// constructed; argc is passed through for that reason.
int &Retrato::plataforma(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

Retrato::Retrato(int &argc, char **argv)
    : app_(plataforma(argc), argv)
    , pasta_(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"))
{
    QDir().mkpath(pasta_);
}

QString Retrato::arquivo(const QString &nome) const
{
    return QDir(pasta_).filePath(nome);
}

bool Retrato::grava(QWidget &janela, const QString &nome) const
{
    QCoreApplication::processEvents();
    return grava(janela.grab().toImage(), nome);
}

bool Retrato::grava(const QImage &imagem, const QString &nome) const
{
    const QString caminho = arquivo(nome);
    if (!imagem.save(caminho)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(caminho));
        return false;
    }
    std::printf("%s\n", qPrintable(caminho));
    return true;
}

} // namespace dolvero::test
