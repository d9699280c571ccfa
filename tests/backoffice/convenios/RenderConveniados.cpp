// The pictures of the agreement's customer list for the README: its laser
// page as the report preview draws it, and the window of its dot-matrix
// pages as "Matricial" shows them before they go to the port:
//
//     build/tests/backoffice/convenios/render_conveniados docs

#include "backoffice/convenios/ListaConveniados.h"
#include "common/processo/Clock.h"
#include "common/relatorio/DesenhoPagina.h"
#include "common/relatorio/VisualizacaoMatricial.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/support/Retrato.h"

#include <QImage>
#include <QPainter>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    Clock::Fixed relogio(QDateTime(QDate(2026, 3, 20), QTime(14, 30)));
    const auto cliente = [](std::int64_t codigo, const char *nome, const char *cpf, const char *rg) {
        return std::vector<fb::Value>{codigo, QString::fromUtf8(nome), QString::fromLatin1(cpf),
                                      QString::fromLatin1(rg)};
    };
    const std::vector<std::vector<fb::Value>> clientes = {
        cliente(21, "ANA LÚCIA MOREIRA", "390.533.447-05", "23.456.789-0"),
        cliente(34, "ANTÔNIO CARLOS RIBEIRO", "153.509.460-56", "11.223.344-5"),
        cliente(17, "BEATRIZ SOUZA LIMA", "868.343.170-02", "30.111.222-3"),
        cliente(40, "CARLOS ALBERTO NUNES", "275.484.389-23", "18.765.432-1"),
        cliente(13, "JOSÉ CARLOS PEREIRA", "111.444.777-35", "12.345.678-9"),
        cliente(12, "MARIA APARECIDA DA SILVA", "529.982.247-25", "21.987.654-3"),
        cliente(28, "PEDRO HENRIQUE SANTOS DE OLIVEIRA FERRAZ", "714.602.380-01", "40.555.666-7"),
        cliente(19, "ROSA MARIA FERREIRA", "046.780.120-60", "27.888.999-1"),
    };
    const Listagem lista = retaguarda::listaConveniados(
        QStringLiteral("PREFEITURA DE CAMPINAS"),
        test::tabela({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIC"), QStringLiteral("RG")},
                     clientes));

    // The top of the laser page, at 120 dots per inch.
    const Paginas paginas = lista.relatorio().prepara();
    const double pontosPorMm = 120 / 25.4;
    QImage laser(QSize(qRound(210 * pontosPorMm), qRound(90 * pontosPorMm)), QImage::Format_RGB32);
    laser.fill(Qt::white);
    {
        QPainter pintor(&laser);
        desenhaPagina(pintor, paginas[0], pontosPorMm, pontosPorMm);
    }
    bool ok = retrato.grava(laser, QStringLiteral("conveniados-laser.png"));

    VisualizacaoMatricial previa(lista.textoMatricial(), lista.nome, QString());
    previa.resize(previa.width(), 520);
    previa.show();
    ok = retrato.grava(previa, QStringLiteral("conveniados-matricial.png")) && ok;
    return ok ? 0 : 1;
}
