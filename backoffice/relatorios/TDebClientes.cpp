/*
 * Prints what customers owe as a list of instalments by due date, a list of customers, or
 * collection letters made from a template file. The laser and the dot-matrix entry points both
 * call debitos, which reads the dates, runs the fine procedure in its own transaction, completes
 * and opens one of two queries, and returns either a listing or letters. The entry points then
 * render whichever was filled. habilitaOpcoes keeps the options in combinations that debitos can
 * serve, and debitos relies on that without testing them again.
 */
#include "backoffice/relatorios/TDebClientes.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/relatorio/ModeloCarta.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TDebClientes::TDebClientes(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , dm_(dm)
    , IBTMulta(dm.IBDolvero, QStringLiteral("IBTMulta"), fb::TransactionOptions::readWrite(), false)
    , Q(dm.cria(consultas::QDebitos, *this))
    , QVencimento(dm.cria(consultas::QDebitosVencimento, *this))
    , TBPadrao(dm.cria(consultas::QPadraoCarta, *this))
    , TBClasseCobranca(dm.cria(consultas::QClassesCobranca, *this))
    , ProcCalculaMultaGeral(dm.cria(consultas::ProcCalculaMultaGeral, *this, IBTMulta))
{
    setObjectName(QStringLiteral("TDebClientes"));
    setWindowTitle(QStringLiteral("Débito de Clientes"));
    const QDate hoje = Clock::today();

    auto *datas = new QGroupBox(QStringLiteral("Configuração de Data"), this);
    auto *coluna = new QVBoxLayout(datas);
    RadioButton2 = opcaoListagem(datas, "RadioButton2", QStringLiteral("Incluir todas as contas"));
    RadioButton2->setChecked(true);
    RadioButton6 = opcaoListagem(datas, "RadioButton6", QStringLiteral("Incluir somente contas vencidas até"));
    MaskEdit1 = dataListagem(datas, "MaskEdit1", hoje);
    RadioButton7 = opcaoListagem(datas, "RadioButton7", QStringLiteral("Incluir somente contas vencidas entre"));
    // The range starts thirty days back: on 31 March it runs from 1 March to 31 March.
    MaskEdit2 = dataListagem(datas, "MaskEdit2", hoje.addDays(-30));
    MaskEdit3 = dataListagem(datas, "MaskEdit3", hoje);
    RadioButton4 = opcaoListagem(datas, "RadioButton4",
                                 QStringLiteral("Incluir débitos totais de clientes iniciados antes ou até  "));
    MaskEdit4 = dataListagem(datas, "MaskEdit4", hoje);
    coluna->addWidget(RadioButton2);
    linhaListagem(coluna, {RadioButton6, MaskEdit1});
    linhaListagem(coluna, {RadioButton7, MaskEdit2, new QLabel(QStringLiteral("e"), datas), MaskEdit3});
    linhaListagem(coluna, {RadioButton4, MaskEdit4});
    Opcoes->addWidget(datas);

    auto *ordem = new QGroupBox(QStringLiteral("Ordem do Relatório"), this);
    RadioButton1 = opcaoListagem(ordem, "RadioButton1", QStringLiteral("Código"));
    RadioButton5 = opcaoListagem(ordem, "RadioButton5", QStringLiteral("Nome"));
    RadioButton5->setChecked(true);
    RadioButton3 = opcaoListagem(ordem, "RadioButton3", QStringLiteral("Vencimento das Parcelas"));
    linhaListagem(new QVBoxLayout(ordem), {RadioButton1, RadioButton5, RadioButton3});
    Opcoes->addWidget(ordem);

    auto *cartas = new QGroupBox(QStringLiteral("Classe de Cobranças"), this);
    CheckBox1 = caixaListagem(cartas, "CheckBox1", QStringLiteral("Emitir Carta de Cobrança"));
    IB_LookupCombo1 = listaListagem(cartas, "IB_LookupCombo1", TBClasseCobranca, QStringLiteral("CODIGO"),
                                    QStringLiteral("DESCRICAO"));
    linhaListagem(new QVBoxLayout(cartas), {CheckBox1, IB_LookupCombo1});
    Opcoes->addWidget(cartas);

    // A change of choice emits toggled twice, once for the button left and once for the one taken.
    // That does not matter, as habilitaOpcoes works out everything afresh from the current state
    // of the controls.
    for (QRadioButton *opcao : {RadioButton2, RadioButton6, RadioButton7, RadioButton4})
        connect(opcao, &QRadioButton::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    habilitaOpcoes();
}

// The procedure's dataset goes before its transaction.
TDebClientes::~TDebClientes()
{
    // Members are destroyed after this body has run, IBTMulta among them, so the delete has to be
    // done here to keep that order.
    delete &ProcCalculaMultaGeral;
}

void TDebClientes::habilitaOpcoes()
{
    MaskEdit1->setEnabled(RadioButton6->isChecked());
    MaskEdit2->setEnabled(RadioButton7->isChecked());
    MaskEdit3->setEnabled(RadioButton7->isChecked());
    MaskEdit4->setEnabled(RadioButton4->isChecked());
    IB_LookupCombo1->setEnabled(CheckBox1->isChecked());
    // The letters and the total debts go per customer.
    const bool porCliente = RadioButton4->isChecked() || CheckBox1->isChecked();
    // The selection moves to the name order before the button is disabled, because a disabled
    // radio button stays checked and debitos would still take the branch by due date, which
    // returns before it looks at the letters.
    if (porCliente && RadioButton3->isChecked())
        RadioButton5->setChecked(true);
    RadioButton3->setEnabled(!porCliente);
}

QString TDebClientes::arquivoCarta(bool matricial) const
{
    const fb::Value codigo = IB_LookupCombo1->valor();
    // Each collection class has a template per kind of printer: class 3 gives
    // FrxCartaCobranca3.fr3 for laser and FryCartaCobranca3.fr3 for dot matrix, both in the
    // program's folder.
    return QDir(pastaPrograma()).filePath((matricial ? QStringLiteral("FryCartaCobranca")
                                                     : QStringLiteral("FrxCartaCobranca"))
                                          + formataCampo(codigo) + QStringLiteral(".fr3"));
}

TDebClientes::Debitos TDebClientes::debitos(bool matricial)
{
    // The dates first: a date that is no date writes no fine.
    QDate de, ate;
    QString titulo = QStringLiteral("Todas as contas");
    if (RadioButton6->isChecked()) {
        ate = dataDoCampo(MaskEdit1);
        titulo = QStringLiteral("Contas vencidas até ") + MaskEdit1->text();
    } else if (RadioButton7->isChecked()) {
        de = dataDoCampo(MaskEdit2);
        ate = dataDoCampo(MaskEdit3);
        titulo = QStringLiteral("Vencimento de ") + MaskEdit2->text() + QStringLiteral(" a ") + MaskEdit3->text();
    } else if (RadioButton4->isChecked()) {
        ate = dataDoCampo(MaskEdit4);
        titulo = QStringLiteral("Débitos totais de clientes iniciados até ") + MaskEdit4->text();
    }

    {
        // The procedure runs and its transaction is finished before either query is opened, so the
        // report is read after its changes. It is given today's date, whatever dates the report
        // uses. If finishing fails, the exception stops the print, so no report is made from
        // amounts that were not updated.
        TransacaoExplicita multa = dm_.IniciarTransacao(ProcCalculaMultaGeral);
        ProcCalculaMultaGeral.parametro(QStringLiteral("DATA"), Clock::today());
        if (!dm_.FinalizarTransacao(ProcCalculaMultaGeral, true, true))
            throw OperacaoRecusada("PROC_CALCULAMULTAGERAL");
    }

    // Every variant starts from instalments with something left to pay. The two due-date choices
    // add their condition here, while the limit on when a customer's debt began is appended to the
    // text in ordem further down.
    QStringList where{QStringLiteral("WHERE P.VALORRESTANTE <> 0")};
    if (RadioButton6->isChecked())
        where << linhas::DebitosVencidosAte;
    else if (RadioButton7->isChecked())
        where << linhas::DebitosVencidosEntre;
    const auto datas = [&](Consulta &consulta) {
        // A parameter is set only when the chosen condition is in the statement: both for the
        // range, VENCIDOSATE alone for the single date, neither otherwise.
        if (RadioButton7->isChecked())
            consulta.parametro(QStringLiteral("VENCIDOSDE"), de);
        if (RadioButton6->isChecked() || RadioButton7->isChecked())
            consulta.parametro(QStringLiteral("VENCIDOSATE"), ate);
    };

    Debitos d;
    // This variant has one row per instalment, so its footer counts instalments; the customer list
    // below counts customers. It returns with cartas empty, and the callers decide by whether
    // listagem is filled.
    if (RadioButton3->isChecked()) {
        QVencimento.fecha();
        QVencimento.setWhere(where);
        datas(QVencimento);
        QVencimento.abre();
        d.listagem = Listagem{.nome = windowTitle(),
                              .titulo = QStringLiteral("Débito de Clientes por Vencimento"),
                              .subtitulos = {titulo},
                              .colunas = {{u"Vencimento", u"VENCIMENTO", 22, u"DD/MM/YYYY"},
                                          {u"Código", u"CODIGO", 16},
                                          {u"Nome", u"NOME", 58, {}, ColunaRelatorio::Estica},
                                          {u"Endereço", u"ENDERECORESIDENCIAL", 48, {}, ColunaRelatorio::Estica},
                                          {u"Telefone", u"TELEFONERESIDENCIAL", 24},
                                          {u"Valor", u"VALORRESTANTE", 22, u"0.00"}},
                              .totais = {QStringLiteral("Total:"), {QStringLiteral("VALORRESTANTE")},
                                         QStringLiteral("Total de parcelas:")},
                              .semLinhas = QStringLiteral("Nenhuma conta em aberto."),
                              .linhas = QVencimento.linhas()};
        return d;
    }

    QString ordem = RadioButton1->isChecked() ? linhas::DebitosPorCodigo : linhas::DebitosPorNome;
    if (RadioButton4->isChecked())
        ordem += QLatin1Char('\n') + linhas::DebitosIniciadosAte;
    // ORDER BY has to close the statement, so it is added after the optional condition on
    // INICIADOSATE. Without the order by code, column 2 sorts the rows and column 1 decides
    // between equal values.
    ordem += RadioButton1->isChecked() ? QStringLiteral("\nORDER BY 1") : QStringLiteral("\nORDER BY 2, 1");
    Q.fecha();
    Q.setWhere(where);
    Q.setOrdem(ordem);
    datas(Q);
    if (RadioButton4->isChecked())
        Q.parametro(QStringLiteral("INICIADOSATE"), ate);
    Q.abre();

    if (!CheckBox1->isChecked()) {
        d.listagem = Listagem{.nome = windowTitle(),
                              .titulo = QStringLiteral("Débito de Clientes"),
                              .subtitulos = {titulo},
                              .colunas = {{u"Código", u"CODIGO", 16},
                                          {u"Nome", u"NOME", 62, {}, ColunaRelatorio::Estica},
                                          {u"Endereço", u"ENDERECORESIDENCIAL", 58, {}, ColunaRelatorio::Estica},
                                          {u"Telefone", u"TELEFONERESIDENCIAL", 28},
                                          {u"Débito", u"DEBITO", 26, u"0.00"}},
                              .totais = {QStringLiteral("Total dos débitos:"), {QStringLiteral("DEBITO")},
                                         QStringLiteral("Total de clientes:")},
                              .semLinhas = QStringLiteral("Nenhum cliente em débito."),
                              .linhas = Q.linhas()};
        return d;
    }

    const QString arquivo = arquivoCarta(matricial);
    // The template is named after the picked class, so a class may have no file. The user is told
    // which path was looked for, and the exception then ends the print before any letter is made.
    if (!QFileInfo::exists(arquivo)) {
        const QString mensagem = QStringLiteral("Não foi encontrado o arquivo ") + arquivo
                                 + QStringLiteral(" que corresponde a esta carta de cobrança!!!");
        showNotice(mensagem);
        throw OperacaoRecusada(mensagem.toStdString());
    }
    TBPadrao.fecha();
    TBPadrao.abre();
    // With no row in TBPadrao, a row with the same three column names and three empty values takes
    // its place, so the template still finds its fields. The count of values must match the list
    // of names.
    const fb::Row loja = TBPadrao.linhas().empty()
                             ? fb::Row(std::make_shared<const std::vector<QString>>(std::vector<QString>{
                                           QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("TELEFONE")}),
                                       std::vector<fb::Value>(3))
                             : TBPadrao.linhas().front();
    d.cartas = ModeloCarta::le(arquivo).preenche(QStringLiteral("frxQ"), Q.linhas(), {{QStringLiteral("FrxPadrao"), loja}});
    return d;
}

Relatorio TDebClientes::relatorioLaser()
{
    // Each print goes through debitos again, fine procedure included, so a second print reflects
    // the options and amounts of that moment.
    Debitos d = debitos(false);
    if (d.listagem)
        return d.listagem->relatorio();
    return ModeloCarta::relatorio(QStringLiteral("Carta de Cobrança"), d.cartas);
}

QStringList TDebClientes::textoMatricial()
{
    // The flag picks the dot-matrix template for letters; for the two listings it changes nothing,
    // as they differ only in how they are rendered here.
    Debitos d = debitos(true);
    if (d.listagem)
        return d.listagem->textoMatricial();
    return ModeloCarta::textoMatricial(d.cartas);
}

} // namespace dolvero::retaguarda
