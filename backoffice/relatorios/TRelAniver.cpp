/*
 * Builds the landscape listing of birthdays in one month. The constructor fills a month list in
 * the inherited options area and starts it on the current month. listagem() derives the month
 * number from the position in that list, reruns the query Q with it and returns layout and rows,
 * with the chosen month as subtitle. Q is closed before the parameter changes and opened again
 * before its rows are read.
 */
#include "backoffice/relatorios/TRelAniver.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "common/consulta/Consulta.h"
#include "common/processo/Clock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TRelAniver::TRelAniver(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(consultas::QAniversariantes, *this))
{
    setObjectName(QStringLiteral("TRelAniver"));
    setWindowTitle(QStringLiteral("Relatório de Aniversariantes"));
    auto *mes = new QGroupBox(QStringLiteral("Selecione o mês desejado"), this);
    ComboMes = new QComboBox(mes);
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    // The order matters, not the text: the position of an item gives its month, so the twelve must
    // stay in calendar order with nothing before January.
    ComboMes->addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março"),
                        QStringLiteral("04 - Abril"), QStringLiteral("05 - Maio"), QStringLiteral("06 - Junho"),
                        QStringLiteral("07 - Julho"), QStringLiteral("08 - Agosto"), QStringLiteral("09 - Setembro"),
                        QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),
                        QStringLiteral("12 - Dezembro")});
    // QDate counts months from 1 and the combo box from 0: in March, month() is 3 and index 2
    // selects "03 - Março".
    ComboMes->setCurrentIndex(Clock::today().month() - 1);
    (new QVBoxLayout(mes))->addWidget(ComboMes);
    Opcoes->addWidget(mes);
}

Listagem TRelAniver::listagem()
{
    Q.fecha();
    // Undoes the shift made in the constructor: index 2 gives MES = 3, and December at index 11
    // gives 12.
    Q.parametro(QStringLiteral("MES"), std::int64_t(ComboMes->currentIndex() + 1));
    Q.abre();
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("Relatório de Aniversariantes"),
            .subtitulos = {QStringLiteral("Mês: ") + ComboMes->currentText()},
            .paisagem = true,
            .colunas = {{u"Dia", u"DIA", 10},
                        {u"Nascimento", u"NASCIMENTO", 22, u"DD/MM/YYYY"},
                        {u"Código", u"CODIGO", 16},
                        {u"Nome", u"NOME", 58, {}, ColunaRelatorio::Estica},
                        {u"Endereço", u"ENDERECO", 60, {}, ColunaRelatorio::Estica},
                        {u"Cidade", u"CIDADE", 51, {}, ColunaRelatorio::Estica},
                        {u"Telefone", u"TELEFONERESIDENCIAL", 30},
                        {u"Celular", u"CELULAR", 30}},
            .totais = {.legendaConta = QStringLiteral("Total de aniversariantes:")},
            .semLinhas = QStringLiteral("Nenhum aniversariante no mês."),
            .linhas = Q.linhas()};
}

} // namespace dolvero::retaguarda
