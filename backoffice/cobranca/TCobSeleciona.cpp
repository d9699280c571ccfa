/*
 * Fills COBRANCAINDIVIDUAL with the customers to be charged, either picked from a search list or
 * inserted in bulk by a filter. The table is the real selection: each change is committed first,
 * and then the right-hand list is read again from it. The search and the filter share one debit
 * clause, which follows the mode and bank chosen in the TCobranca window. Leaving goes through
 * ok() or cancela(), which tell TCobranca whether the run is individual and set the flag that
 * done() requires before it lets the dialog close.
 */
#include "backoffice/cobranca/TCobSeleciona.h"

#include "backoffice/cobranca/TCobranca.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TCobSeleciona::MensagemNenhumCliente = QStringLiteral("Não há nenhum cliente selecionado!!!");
const QString TCobSeleciona::MensagemJaSelecionado = QStringLiteral("Cliente já selecionado!!!");
const QString TCobSeleciona::MensagemSemSelecao = QStringLiteral("Nenhum cliente foi selecionado!!!");

namespace {

// Builds the text shown in both lists, such as "12 - Ana" for code 12. It is for display only: the
// code is read back from the item's data, so this format can change without touching the database
// work.
QString item(std::int64_t codigo, const QString &nome)
{
    return QStringLiteral("%1 - %2").arg(codigo).arg(nome);
}

} // namespace

TCobSeleciona::TCobSeleciona(TDatacliente &dm, TCobranca &cobranca, QWidget *parent)
    : QDialog(parent), dm_(dm), cobranca_(cobranca)
{
    setObjectName(QStringLiteral("TCobSeleciona"));
    setWindowTitle(QStringLiteral("Seleção Individual de Cobrança"));
    auto *layout = new QVBoxLayout(this);
    auto *listas = new QGridLayout;
    IB_SearchEdit1 = new QLineEdit(this);
    IB_SearchEdit1->setPlaceholderText(QStringLiteral("Digite o código ou nome do cliente"));
    Clientes = new QListWidget(this);
    Selecao = new QListWidget(this);
    listas->addWidget(new QLabel(QStringLiteral("Digite o código ou nome do cliente"), this), 0, 0);
    listas->addWidget(IB_SearchEdit1, 1, 0);
    listas->addWidget(Clientes, 2, 0);
    listas->addWidget(Selecao, 2, 2);
    auto *meio = new QVBoxLayout;
    BtnSeleciona = new QPushButton(QStringLiteral("Seleciona"), this);
    BtnDesfaz = new QPushButton(QStringLiteral("Desfaz"), this);
    BtnLimpa = new QPushButton(QStringLiteral("Limpa"), this);
    for (QPushButton *b : {BtnSeleciona, BtnDesfaz, BtnLimpa})
        meio->addWidget(b);
    listas->addLayout(meio, 2, 1);
    layout->addLayout(listas);

    auto *filtro = new QGridLayout;
    RbTodos = new QRadioButton(QStringLiteral("Todos os códigos"), this);
    RbIntervalo = new QRadioButton(QStringLiteral("Intervalo entre"), this);
    RbMaiorIgual = new QRadioButton(QStringLiteral("Código maior ou igual a"), this);
    RbTodos->setChecked(true);
    EdtDe = new QLineEdit(QStringLiteral("000000"), this);
    EdtAte = new QLineEdit(QStringLiteral("999999"), this);
    EdtMaiorIgual = new QLineEdit(QStringLiteral("1000000"), this);
    ChkCidade = new QCheckBox(QStringLiteral("Filtrar clientes com nome de cidade contendo"), this);
    EdtCidade = new QLineEdit(this);
    EdtCidade->setMaxLength(25);
    BtnFiltro = new QPushButton(QStringLiteral("Executa o Filtro"), this);
    filtro->addWidget(RbTodos, 0, 0);
    filtro->addWidget(RbIntervalo, 1, 0);
    filtro->addWidget(EdtDe, 1, 1);
    filtro->addWidget(EdtAte, 1, 2);
    filtro->addWidget(RbMaiorIgual, 2, 0);
    filtro->addWidget(EdtMaiorIgual, 2, 1);
    filtro->addWidget(ChkCidade, 3, 0);
    filtro->addWidget(EdtCidade, 3, 1, 1, 2);
    filtro->addWidget(BtnFiltro, 4, 0);
    layout->addLayout(filtro);

    auto *botoes = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    layout->addLayout(botoes);

    // Every change of the text runs the query again, including changes made by code, since
    // textChanged also fires on setText.
    connect(IB_SearchEdit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { pesquisa(); }));
    // Keeps the city in lower case, to match the LOWER() in the filter's SQL. setText moves the
    // cursor to the end, so its position is put back, or typing in the middle of the text would
    // jump. textEdited does not fire on setText, so the slot does not call itself.
    connect(EdtCidade, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = EdtCidade->cursorPosition();
        EdtCidade->setText(t.toLower());
        EdtCidade->setCursorPosition(pos);
    });
    connect(BtnSeleciona, &QPushButton::clicked, this, safeSlot(this, [this] { seleciona(); }));
    connect(BtnDesfaz, &QPushButton::clicked, this, safeSlot(this, [this] { desfaz(); }));
    connect(BtnLimpa, &QPushButton::clicked, this, safeSlot(this, [this] { limpa(); }));
    connect(BtnFiltro, &QPushButton::clicked, this, safeSlot(this, [this] { executaFiltro(); }));
    connect(BtnOk, &QPushButton::clicked, this, safeSlot(this, [this] { ok(); }));
    connect(BtnCancela, &QPushButton::clicked, this, safeSlot(this, [this] { cancela(); }));
    // Both lists are filled before the dialog is shown. The selection comes from the table, so
    // rows committed by an earlier opening of this dialog appear again.
    pesquisa();
    atualizaSelecao();
}

namespace {

// The debit clauses of the run's mode, against C.CODIGO.
QString clausulaDebito(const TCobranca &cobranca, std::vector<fb::Value> &parametros)
{
    // In debit mode the clause brings one more "?", and its value is appended here. The caller
    // must therefore add the values of all earlier placeholders first and place this clause after
    // them. The value is the bank number, not the account's CODIGO. Slip mode adds no parameter.
    if (cobranca.modoDebito()) {
        parametros.emplace_back(std::int64_t(cobranca.codigoBoletoEscolhido()));
        return QStringLiteral(" AND EXISTS (SELECT D.CLIENTE FROM DEBITOAUTOMATICO D WHERE (D.CLIENTE = C.CODIGO) "
                              "AND (D.BANCODEBITO = ?))");
    }
    return QStringLiteral(" AND NOT EXISTS (SELECT D.CLIENTE FROM DEBITOAUTOMATICO D WHERE D.CLIENTE = C.CODIGO)");
}

// Reads a whole number from an edit, ignoring spaces around it. "000123" gives 123, while empty
// text, letters or a number too large for 64 bits give no value, which the filter reports as an
// invalid code.
std::optional<std::int64_t> numero(const QLineEdit *edit)
{
    bool ok = false;
    const qlonglong n = edit->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

} // namespace

void TCobSeleciona::pesquisa()
{
    const QString texto = IB_SearchEdit1->text().trimmed();
    // The same text is bound twice, once against the start of the code and once against any part
    // of the name. Typing 12 finds codes 12 and 120, and also a name with 12 in it.
    std::vector<fb::Value> parametros{texto, texto};
    const QString sql = QStringLiteral("SELECT C.CODIGO, C.NOME FROM CLIENTES C "
                                       "WHERE ((CAST(C.CODIGO AS VARCHAR(60)) STARTING WITH ?) OR (NOME CONTAINING ?))") +
                        clausulaDebito(cobranca_, parametros) + QStringLiteral(" ORDER BY C.NOME");
    fb::Transaction tra(dm_.IBDolvero, fb::TransactionOptions::reading());
    const auto linhas = dm_.IBDolvero.query(tra, sql, parametros);
    // The rows are already in memory, so the read ends before the list is rebuilt.
    tra.commit();
    Clientes->clear();
    for (const fb::Row &l : linhas) {
        auto *i = new QListWidgetItem(item(l.integer(QStringLiteral("CODIGO")).value_or(0), l.string(QStringLiteral("NOME"))),
                                      Clientes);
        // The code and the plain name travel with the item, because seleciona() inserts both and
        // should not have to take the shown text apart.
        i->setData(Qt::UserRole, QVariant::fromValue(l.integer(QStringLiteral("CODIGO")).value_or(0)));
        i->setData(Qt::UserRole + 1, l.string(QStringLiteral("NOME")));
    }
    // The first match becomes current, so "Seleciona" works right after a search. With no match
    // there is no current row, and seleciona() shows its notice.
    Clientes->setCurrentRow(Clientes->count() ? 0 : -1);
}

void TCobSeleciona::atualizaSelecao()
{
    fb::Transaction tra(dm_.IBDolvero, fb::TransactionOptions::reading());
    const auto linhas =
        dm_.IBDolvero.query(tra, QStringLiteral("SELECT CODIGO, NOME FROM COBRANCAINDIVIDUAL ORDER BY NOME"));
    tra.commit();
    Selecao->clear();
    for (const fb::Row &l : linhas) {
        auto *i = new QListWidgetItem(item(l.integer(QStringLiteral("CODIGO")).value_or(0), l.string(QStringLiteral("NOME"))),
                                      Selecao);
        // Only the code is kept here: desfaz() deletes by code and selecionados() returns codes.
        i->setData(Qt::UserRole, QVariant::fromValue(l.integer(QStringLiteral("CODIGO")).value_or(0)));
    }
}

// Reads the list on screen, not the table. The two agree because each method that changes the
// table ends up calling atualizaSelecao().
std::vector<std::int64_t> TCobSeleciona::selecionados() const
{
    std::vector<std::int64_t> r;
    for (int i = 0; i < Selecao->count(); ++i)
        r.push_back(Selecao->item(i)->data(Qt::UserRole).toLongLong());
    return r;
}

void TCobSeleciona::seleciona()
{
    const QListWidgetItem *atual = Clientes->currentItem();
    if (!atual) {
        showNotice(MensagemNenhumCliente);
        return;
    }
    fb::Transaction tra(dm_.IBDolvero);
    try {
        dm_.IBDolvero.execute(tra, QStringLiteral("INSERT INTO COBRANCAINDIVIDUAL (CODIGO, NOME) VALUES (?, ?)"),
                              {std::int64_t(atual->data(Qt::UserRole).toLongLong()),
                               atual->data(Qt::UserRole + 1).toString()});
        tra.commit();
    } catch (const fb::FbError &) {
        // The refused insert is undone before the notice opens, so no transaction stays open while
        // the user reads it.
        tra.rollback();
        showNotice(MensagemJaSelecionado);
    }
    atualizaSelecao();
}

// Takes the current customer out of the selection. Without a current row it does nothing and shows
// no notice, unlike seleciona().
void TCobSeleciona::desfaz()
{
    const QListWidgetItem *atual = Selecao->currentItem();
    if (!atual)
        return;
    fb::Transaction tra(dm_.IBDolvero);
    dm_.IBDolvero.execute(tra, QStringLiteral("DELETE FROM COBRANCAINDIVIDUAL WHERE CODIGO = ?"),
                          {std::int64_t(atual->data(Qt::UserRole).toLongLong())});
    tra.commit();
    atualizaSelecao();
}

// Empties the whole table, not just the rows added since the dialog opened. cancela() and
// executaFiltro() rely on it too.
void TCobSeleciona::limpa()
{
    fb::Transaction tra(dm_.IBDolvero);
    dm_.IBDolvero.execute(tra, QStringLiteral("DELETE FROM COBRANCAINDIVIDUAL"));
    tra.commit();
    atualizaSelecao();
}

void TCobSeleciona::executaFiltro()
{
    // The filter replaces the selection instead of adding to it. This delete is committed on its
    // own, so an invalid code found further down leaves the selection empty.
    limpa();
    QString sql = QStringLiteral("INSERT INTO COBRANCAINDIVIDUAL (CODIGO, NOME) SELECT C.CODIGO, C.NOME FROM CLIENTES C "
                                 "WHERE C.CODIGO IS NOT NULL");
    // Values must be appended in the order of their "?" in the SQL. With the interval 10 to 20,
    // the city "rio" and debit at bank 1, the list ends up as 10, 20, "rio", 1.
    std::vector<fb::Value> parametros;
    if (RbIntervalo->isChecked()) {
        const auto de = numero(EdtDe), ate = numero(EdtAte);
        if (!de || !ate) {
            showError(QStringLiteral("Código inválido!!!"));
            return;
        }
        // BETWEEN includes both ends. With the first number above the second it matches nobody.
        sql += QStringLiteral(" AND C.CODIGO BETWEEN ? AND ?");
        parametros.emplace_back(*de);
        parametros.emplace_back(*ate);
    } else if (RbMaiorIgual->isChecked()) {
        const auto n = numero(EdtMaiorIgual);
        if (!n) {
            showError(QStringLiteral("Código inválido!!!"));
            return;
        }
        sql += QStringLiteral(" AND C.CODIGO >= ?");
        parametros.emplace_back(*n);
    }
    if (ChkCidade->isChecked()) {
        sql += QStringLiteral(" AND LOWER(C.CIDADERESIDENCIAL) CONTAINING ?");
        parametros.emplace_back(EdtCidade->text());
    }
    sql += clausulaDebito(cobranca_, parametros);
    fb::Transaction tra(dm_.IBDolvero);
    dm_.IBDolvero.execute(tra, sql, parametros);
    tra.commit();
    atualizaSelecao();
}

// Refuses an empty selection and keeps the dialog open. Otherwise the scope is set and podeFechar_
// raised before accept(), because accept() calls done(), which checks that flag.
void TCobSeleciona::ok()
{
    if (Selecao->count() == 0) {
        showNotice(MensagemSemSelecao);
        return;
    }
    cobranca_.defineIndividual(true);
    podeFechar_ = true;
    accept();
}

// Empties the table before making the run global, so no picked customers are left behind. The flag
// must be set before reject(), or done() would call this method again without end.
void TCobSeleciona::cancela()
{
    limpa();
    cobranca_.defineIndividual(false);
    podeFechar_ = true;
    reject();
}

// Reached from accept() and reject() alike. ESC arrives here with the flag still down, so
// cancela() runs, raises the flag and calls reject(); that second, nested pass reaches
// QDialog::done, and the outer one just returns.
void TCobSeleciona::done(int resultado)
{
    if (!podeFechar_) {
        // ESC is "Cancela"; any other close request is refused.
        if (resultado == QDialog::Rejected)
            cancela();
        return;
    }
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
