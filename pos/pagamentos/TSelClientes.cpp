/*
 * Finds a customer as the operator types, shows the debts and authorised people of the current
 * row, and records the one chosen for the sale. Edit1Change reopens the shared TBClientes query,
 * whose signals lead to DSClientesDataChange, and that reruns the form's own three queries for the
 * customer. BitBtn1Click takes the row through verificaCredito, aniversario and escolhe, in that
 * order, before it ends the dialog. When identificacao_ is set, the credit check is skipped and
 * the sale is not marked as credit.
 */
#include "pos/pagamentos/TSelClientes.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/processo/Clock.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dialogos/TAniversario.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/QuadroVenda.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

const QString TSelClientes::NenhumSelecionado = QStringLiteral("Nenhum cliente foi selecionado!!!");

namespace {

// Reads a yes/no column, where yes is the letter Y whatever its case or surrounding blanks. Other
// contents count as no, the letter S included.
bool sim(const fb::Row &linha, const QString &coluna)
{
    return linha.string(coluna, QStringLiteral("N")).trimmed().toUpper() == QLatin1String("Y");
}

// A label of the group and the label of its value, side by side.
QLabel *campo(QGridLayout &grade, QWidget *pai, int linha, const QString &titulo, const char *nome)
{
    grade.addWidget(new QLabel(titulo, pai), linha, 0);
    auto *valor = new QLabel(pai);
    valor->setObjectName(QString::fromLatin1(nome));
    grade.addWidget(valor, linha, 1);
    return valor;
}

} // namespace

// QLimite and QDebito look at the same instalments, those of one customer with something still to
// pay. With none, MIN gives a row holding null and the sum gives zero, so both have a row to read.
// TBPesAutor may give several rows, one for each person.
TSelClientes::TSelClientes(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QLimite(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QLimite"),
              QStringLiteral("SELECT MIN(VENCIMENTO) MINIMO FROM PARCELADECOMPRA"),
              {QStringLiteral("WHERE (VALORRESTANTE <> 0) AND (CODIGOCLIENTE = :CODIGOCLIENTE)")}, {}, this)
    , QDebito(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QDebito"),
              QStringLiteral("SELECT COALESCE(SUM(VALORRESTANTE), 0) TOTAL FROM PARCELADECOMPRA"),
              {QStringLiteral("WHERE (VALORRESTANTE <> 0) AND (CODIGOCLIENTE = :CODIGOCLIENTE)")}, {}, this)
    , TBPesAutor(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBPesAutor"),
                 QStringLiteral("SELECT CODIGO, NOME, CIC, RG FROM PESAUTOR"), {QStringLiteral("WHERE CODIGO = :CODIGO")},
                 QStringLiteral("ORDER BY NUMERO"), this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("SelClientes"));
    setWindowTitle(QStringLiteral("Pesquisa de Clientes"));

    Label1 = new QLabel(QStringLiteral("Digite o código, nome ou convênio do cliente"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setProperty("CaixaPesquisa", true);
    Label1->setBuddy(Edit1);

    // This query belongs to the data module, not to the form. TFormaPagamento reads the customer's
    // CONVENIO from the same query's current row.
    Consulta &clientes = dm_.TBClientes;
    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    auto *modelo = new ModeloConsulta(clientes,
                                      {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 80},
                                       {QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 320},
                                       {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), {}, 200}},
                                      DBGrid1);
    modelo->acompanha(*DBGrid1);

    auto *endereco = new QGroupBox(QStringLiteral("Endereço"), this);
    auto *gradeEndereco = new QGridLayout(endereco);
    LblEndereco = campo(*gradeEndereco, endereco, 0, QStringLiteral("Endereço:"), "LblEndereco");
    LblBairro = campo(*gradeEndereco, endereco, 1, QStringLiteral("Bairro:"), "LblBairro");
    LblCidade = campo(*gradeEndereco, endereco, 2, QStringLiteral("Cidade:"), "LblCidade");
    LblEstado = campo(*gradeEndereco, endereco, 3, QStringLiteral("Estado:"), "LblEstado");
    LblTelefone = campo(*gradeEndereco, endereco, 4, QStringLiteral("Telefone:"), "LblTelefone");
    gradeEndereco->setColumnStretch(1, 1);
    // Labels tied to a column of the customer need no code in DSClientesDataChange, which is left
    // with the values that come from other tables.
    VinculoCampo::liga(clientes, QStringLiteral("ENDERECORESIDENCIAL"), *LblEndereco);
    VinculoCampo::liga(clientes, QStringLiteral("BAIRRORESIDENCIAL"), *LblBairro);
    VinculoCampo::liga(clientes, QStringLiteral("CIDADERESIDENCIAL"), *LblCidade);
    VinculoCampo::liga(clientes, QStringLiteral("ESTADORESIDENCIAL"), *LblEstado);
    VinculoCampo::liga(clientes, QStringLiteral("TELEFONERESIDENCIAL"), *LblTelefone);

    auto *limites = new QGroupBox(QStringLiteral("Limites"), this);
    auto *gradeLimites = new QGridLayout(limites);
    LblLimite = campo(*gradeLimites, limites, 0, QStringLiteral("Limite de Compra:"), "LblLimite");
    LblDebito = campo(*gradeLimites, limites, 1, QStringLiteral("Valor Devido:"), "LblDebito");
    LblVencimento = campo(*gradeLimites, limites, 2, QStringLiteral("Primeiro Venc.:"), "LblVencimento");
    for (QLabel *valor : {LblLimite, LblDebito, LblVencimento})
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VinculoCampo::liga(clientes, QStringLiteral("LIMITECLIENTE"), *LblLimite, QStringLiteral("0.00"));

    auto *autorizados = new QGroupBox(QStringLiteral("Pessoas Autorizadas"), this);
    DBGrid2 = gradeLeitura(autorizados, QStringLiteral("DBGrid2"));
    // This grid is for reading; without focus it stays out of the way of TAB and of the arrow
    // keys, which belong to the customers.
    DBGrid2->setFocusPolicy(Qt::NoFocus);
    auto *modeloAutorizados = new ModeloConsulta(TBPesAutor,
                                                 {{QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 260},
                                                  {QStringLiteral("CIC"), QStringLiteral("CIC"), {}, 130},
                                                  {QStringLiteral("RG"), QStringLiteral("RG"), {}, 110}},
                                                 DBGrid2);
    modeloAutorizados->acompanha(*DBGrid2);
    auto *gradeAutorizados = new QVBoxLayout(autorizados);
    gradeAutorizados->addWidget(DBGrid2);

    auto *observacoes = new QLabel(QStringLiteral("Observações:"), this);
    LblObservacoes = new QLabel(this);
    LblObservacoes->setObjectName(QStringLiteral("LblObservacoes"));
    LblObservacoes->setWordWrap(true);
    VinculoCampo::liga(clientes, QStringLiteral("OBSEVACOES"), *LblObservacoes);

    BitBtn1 = new QPushButton(QStringLiteral("&Selecionar Cliente"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // ENTER in the search box must not choose a customer, as it could if QDialog took this button
    // as its default.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Edit1, 1, 0, 1, 2);
    layout->addWidget(DBGrid1, 2, 0, 1, 2);
    layout->addWidget(endereco, 3, 0);
    layout->addWidget(limites, 3, 1);
    layout->addWidget(autorizados, 4, 0, 1, 2);
    layout->addWidget(observacoes, 5, 0, 1, 2);
    layout->addWidget(LblObservacoes, 6, 0, 1, 2);
    layout->addWidget(BitBtn1, 7, 1, Qt::AlignRight);
    layout->setRowStretch(2, 1);
    resize(760, 620);

    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    // Connected before the first Edit1Change below, so that opening the query already fills the
    // debt and the due date. With the form as context, Qt drops the connection when the form is
    // destroyed, though the query lives on.
    connect(&clientes, &Consulta::posicaoMudou, this, safeSlot(this, [this] { DSClientesDataChange(); }));
    connect(&clientes, &Consulta::linhasRelidas, this, safeSlot(this, [this] { DSClientesDataChange(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // FormCreate: every customer, until the operator types.
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TSelClientes::Edit1Change()
{
    // Read anew each time, on the first customer found.
    Consulta &clientes = dm_.TBClientes;
    // The query is closed before the parameter changes, and opened again with the new text. This
    // happens at each change of the text, so a name of five letters typed one by one means five
    // readings.
    clientes.fecha();
    clientes.parametro(QStringLiteral("PROCURA"), Edit1->text());
    clientes.abre(); // its signals refresh the customer's limits
}

void TSelClientes::DSClientesDataChange()
{
    const fb::Row *cliente = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
    // A search without result must not leave the previous customer's figures on the screen.
    if (!cliente) {
        LblDebito->clear();
        LblVencimento->clear();
        TBPesAutor.fecha();
        return;
    }
    const fb::Value codigo = (*cliente)[QStringLiteral("CODIGO")];
    QDebito.fecha();
    QDebito.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
    QDebito.abre();
    LblDebito->setText(QDebito.linhaAtual()->money(QStringLiteral("TOTAL")).value_or(Money()).format(2));
    // The two aggregates are closed as soon as their value is read, while TBPesAutor below stays
    // open because its grid shows the rows.
    QDebito.fecha();
    QLimite.fecha();
    QLimite.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
    QLimite.abre();
    const std::optional<QDate> minimo = QLimite.linhaAtual()->date(QStringLiteral("MINIMO"));
    // A null minimum means that the customer has no open instalment.
    LblVencimento->setText(minimo ? minimo->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Não tem"));
    QLimite.fecha();
    TBPesAutor.fecha();
    TBPesAutor.parametro(QStringLiteral("CODIGO"), codigo);
    TBPesAutor.abre();
}

bool TSelClientes::pedeSenha(const QString &motivo)
{
    // The answer is taken as leave to go on in spite of the reason shown.
    return dm_.ExibeTeladeSenha(false, motivo);
}

// Runs the checks one after another and gives true when none stops the sale. A check that fails
// asks for the password under its own reason; once granted, the next checks still run, so one
// customer may call for several passwords. The first refusal ends the method with false.
bool TSelClientes::verificaCredito(const fb::Row &cliente)
{
    dm_.TBPadrao.abre();
    // Without a company row this is an empty Row, and temPadrao turns off the checks that depend
    // on the company's settings. The customer's and the agreement's blocks, and the agreement's
    // limit, still apply.
    const fb::Row padrao = dm_.TBPadrao.linhaAtual() ? *dm_.TBPadrao.linhaAtual() : fb::Row();
    const bool temPadrao = padrao.size() > 0;
    const fb::Value codigo = cliente[QStringLiteral("CODIGO")];

    if (sim(cliente, QStringLiteral("BLOQUEIACLIENTE")) && !pedeSenha(QStringLiteral("Cliente Bloqueado")))
        return false;
    if (sim(cliente, QStringLiteral("BLOQUEIACONVENIO")) && !pedeSenha(QStringLiteral("Convênio Bloqueado")))
        return false;

    // Overdue: the oldest open instalment, beyond the days the company tolerates.
    if (temPadrao && sim(padrao, QStringLiteral("BLOQUEIACLIENTE"))
        && cliente.integer(QStringLiteral("CONVENIOS")).value_or(0) == 0) {
        // Reached only when the company blocks overdue customers and this one has CONVENIOS null
        // or zero; others are not checked for delay.
        QLimite.fecha();
        QLimite.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
        QLimite.abre();
        const std::optional<QDate> minimo = QLimite.linhaAtual()->date(QStringLiteral("MINIMO"));
        QLimite.fecha();
        const int dias = int(padrao.integer(QStringLiteral("DIASPARABLOQUEIO")).value_or(0));
        // The last tolerated day still passes. With the oldest open instalment due on 01/03 and 10
        // days of tolerance, 11/03 passes and 12/03 asks for the password. A null DIASPARABLOQUEIO
        // counts as zero, so the day after the due date already asks.
        if (minimo && Clock::today() > minimo->addDays(dias)
            && !pedeSenha(QStringLiteral("Limite de vencimento alcançado")))
            return false;
    }

    // Limits: whether the open debt reached them (the sale being made is not counted).
    const Money limiteCliente = cliente.money(QStringLiteral("LIMITEDECOMPRA")).value_or(Money());
    const Money limiteConvenio = cliente.money(QStringLiteral("LIMITECONVENIO")).value_or(Money());
    // LIMITEDECOMPRA is an amount in the customer's row but a yes/no setting in the company's. The
    // limit holds when the amount is above zero and the setting is yes; a null or zero amount
    // means no limit.
    const bool limiteDoCliente = limiteCliente > Money() && temPadrao && sim(padrao, QStringLiteral("LIMITEDECOMPRA"));
    // One reading of the debt serves both limits, and it is skipped when neither applies.
    if (limiteDoCliente || limiteConvenio > Money()) {
        QDebito.fecha();
        QDebito.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
        QDebito.abre();
        const Money debito = QDebito.linhaAtual()->money(QStringLiteral("TOTAL")).value_or(Money());
        QDebito.fecha();
        // Reaching the limit is enough: with a limit of 500.00, a debt of 500.00 asks for the
        // password and 499.99 does not, whatever the amount of the new sale.
        if (limiteDoCliente && limiteCliente <= debito && !pedeSenha(QStringLiteral("Limite de compra alcançado")))
            return false;
        // The agreement's limit is compared with this customer's own debt, since QDebito filters
        // by customer alone, and it does not depend on the company's setting.
        if (limiteConvenio > Money() && limiteConvenio <= debito
            && !pedeSenha(QStringLiteral("Limite do convênio alcançado")))
            return false;
    }
    return true;
}

void TSelClientes::aniversario(const fb::Row &cliente)
{
    const std::optional<QDate> nascimento = cliente.date(QStringLiteral("NASCIMENTO"));
    const QDate hoje = Clock::today();
    // The year is ignored. Someone born on 29/02 is greeted in leap years only, as no other year
    // has that day.
    if (!nascimento || nascimento->day() != hoje.day() || nascimento->month() != hoje.month())
        return;
    // Opened here as well, because verificaCredito, which also opens it, does not run when
    // identificacao_ is set.
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    TAniversario parabens(padrao ? padrao->string(QStringLiteral("NOME")) : QString(), this);
    parabens.Label5->setText(cliente.string(QStringLiteral("NOME")));
    DialogHost::exec(parabens);
}

void TSelClientes::escolhe(const fb::Row &cliente)
{
    const QString codigo = QString::number(cliente.integer(QStringLiteral("CODIGO")).value_or(0));
    const QString nome = cliente.string(QStringLiteral("NOME"));
    QuadroVenda quadro(dm_.pastaPrograma());
    // A customer chosen just for identification leaves the sale's status as it was; the customer's
    // data below are written in both cases.
    if (!identificacao_)
        quadro.grava(QuadroVenda::StatusVenda, QStringLiteral("Prazo"));
    quadro.grava(QuadroVenda::NumeroCliente, int(cliente.integer(QStringLiteral("CODIGO")).value_or(0)));
    quadro.grava(QuadroVenda::NomeCliente, nome);
    quadro.grava(QuadroVenda::EnderecoCliente, cliente.string(QStringLiteral("ENDERECORESIDENCIAL")) + QStringLiteral(" - ")
                                                   + cliente.string(QStringLiteral("BAIRRORESIDENCIAL")));
    quadro.grava(QuadroVenda::DocCliente, cliente.string(QStringLiteral("CIC")));
    // Sent after the blackboard is written, so a receiver that reads it finds the new customer
    // there. The text joins code and name, as in "12 - NOME", and the flag tells whether the sale
    // is on credit.
    emit clienteEscolhido(codigo + QStringLiteral(" - ") + nome, !identificacao_);
}

void TSelClientes::BitBtn1Click()
{
    const fb::Row *atual = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
    if (!atual) {
        showNotice(NenhumSelecionado);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The password and birthday dialogs run their own event loops, during which the query may move
    // or be reread, so the steps below work on a copy of the row.
    const fb::Row cliente = *atual;
    // A refusal leaves the form open, with nothing written, and another customer can be chosen.
    if (!identificacao_ && !verificaCredito(cliente))
        return;
    aniversario(cliente);
    escolhe(cliente);
    endModal(*this, ModalResult::Ok);
}

void TSelClientes::done(int resultado)
{
    TDatacliente::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TSelClientes::FormKeyDown(QWidget *alvo, int tecla)
{
    switch (tecla) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alvo == DBGrid1)
            return false; // the grid moves between its rows
        // The first arrow press only brings the focus to the grid; since the key is taken, the
        // current row does not move until the next press.
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // ENTER chooses a customer only from the grid and only when it has rows. Elsewhere it is
        // reported as unused and goes on to the caller's next step.
        if (alvo == DBGrid1 && !dm_.TBClientes.vazia()) {
            BitBtn1Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TSelClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        bool tomou = false;
        auto *alvo = qobject_cast<QWidget *>(watched);
        guardHandler(this, [&] { tomou = FormKeyDown(alvo, tecla->key()); });
        // Comes second on purpose: ENTER on the customer grid has to choose the row, so trata sees
        // just the keys that FormKeyDown left.
        if (!tomou)
            tomou = AvancaComEnter::trata(*this, watched, *tecla);
        if (tomou)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSelClientes::keyPressEvent(QKeyEvent *event)
{
    bool tomou = false;
    // The target here is the form, never the grid, so the arrows move the focus to the grid and
    // ENTER falls through to QDialog.
    guardHandler(this, [&] { tomou = FormKeyDown(this, event->key()); });
    if (!tomou)
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
