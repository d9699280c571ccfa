/*
 * Takes one cheque from the operator, checks it and writes it as a row of the auxiliary cheque
 * table. The constructor builds the fields and opens that table for the till. Leaving the amount
 * puts it in words, and leaving the document field or the panel runs the checks, the write, the
 * signal and the end of the form, in that order. Two flags steer this: gravado_ stops a second
 * row, and fechando_ mutes field exits once the form is closing. The table must be open when the
 * row is written, and done() closes it whichever way the form ends.
 */
#include "pos/pagamentos/TCheque.h"

#include "common/documentos/ValidaDocumento.h"
#include "common/texto/TextLayout.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/FormatoData.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pagamentos/PaginaPagamento.h"
#include "pos/pagamentos/ValorPorExtenso.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dolvero::pos {

const QString TCheque::DocumentoInvalido = QStringLiteral("Documento Inválido!!!");
const QString TCheque::DadosSemPreencher = QStringLiteral("Existem dados sem preencher");

namespace {


// Puts the title at the given row and the edit in the row below it, so one field takes two grid
// rows: the calls with row 0 fill rows 0 and 1, those with row 2 fill rows 2 and 3. The parent
// widget owns both.
QLineEdit *campo(QGridLayout &grade, QWidget *pai, int linha, int coluna, const QString &titulo, const char *nome,
                 int tamanho)
{
    auto *rotulo = new QLabel(titulo, pai);
    grade.addWidget(rotulo, linha, coluna);
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(tamanho);
    rotulo->setBuddy(edit);
    grade.addWidget(edit, linha + 1, coluna);
    return edit;
}

} // namespace

void gravaChequeAuxiliar(Consulta &cheques, int caixa, const ChequeDigitado &cheque, bool tef)
{
    // The row is opened by insere() and stays pending until grava(). If a step in between throws,
    // cancela() drops the half-filled row so that it does not linger in the shared query, and the
    // rethrow lets the caller skip its success steps.
    try {
        cheques.insere();
        cheques.setCampo(QStringLiteral("CAIXA"), std::int64_t(caixa));
        cheques.setCampo(QStringLiteral("BANCO"), cheque.banco);
        cheques.setCampo(QStringLiteral("AGENCIA"), cheque.agencia);
        cheques.setCampo(QStringLiteral("CONTA"), cheque.conta);
        cheques.setCampo(QStringLiteral("CHEQUENUM"), cheque.numero);
        cheques.setCampo(QStringLiteral("VALOR"), fb::toValue(cheque.valor));
        cheques.setCampo(QStringLiteral("CPF"), cheque.documento);
        cheques.setCampo(QStringLiteral("DATAENTRADA"), Clock::today());
        cheques.setCampo(QStringLiteral("CHEQUEPARA"), cheque.para);
        cheques.setCampo(QStringLiteral("TEF"), tef ? QStringLiteral("Y") : QStringLiteral("N"));
        cheques.grava();
    } catch (...) {
        cheques.cancela();
        throw;
    }
}

std::optional<CampoDoChequeEmBranco> campoDoChequeEmBranco(QLineEdit *banco, QLineEdit *agencia, QLineEdit *conta,
                                                           QLineEdit *numero)
{
    // The array order is the order of the checks: with both the bank and the account blank, the
    // operator hears about the bank first.
    const struct
    {
        QLineEdit *campo;
        const char16_t *mensagem;
    } obrigatorios[] = {{banco, u"O número do banco não pode estar em branco!!!"},
                        {agencia, u"O número da agência não pode estar em branco!!!"},
                        {conta, u"O número da conta não pode estar em branco!!!"},
                        {numero, u"O número do cheque não pode estar em branco!!!"}};
    for (const auto &o : obrigatorios) {
        // Trimmed, so a field holding just spaces counts as blank too.
        if (o.campo->text().trimmed().isEmpty())
            return CampoDoChequeEmBranco{o.campo, QString::fromUtf16(o.mensagem)};
    }
    return std::nullopt;
}

TCheque::TCheque(TDatacliente &dm, const Terminal &terminal, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , terminal_(terminal)
{
    setObjectName(QStringLiteral("Cheque"));
    setWindowTitle(QStringLiteral("Cheque"));
    abrePorCimaDoPagamento(*this);

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setWordWrap(true);
    Label9 = new QLabel(this);
    Label9->setObjectName(QStringLiteral("Label9"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *grade = new QGridLayout(Panel1);
    grade->setContentsMargins(0, 0, 0, 0);
    EdtBanco = campo(*grade, Panel1, 0, 0, QStringLiteral("Banco"), "EdtBanco", 3);
    EdtAgencia = campo(*grade, Panel1, 0, 1, QStringLiteral("Agência"), "EdtAgencia", 6);
    EdtConta = campo(*grade, Panel1, 0, 2, QStringLiteral("Conta"), "EdtConta", 15);
    EdtCheque = campo(*grade, Panel1, 0, 3, QStringLiteral("Cheque n°"), "EdtCheque", 15);
    auto *valor = new QLabel(QStringLiteral("Valor"), Panel1);
    grade->addWidget(valor, 2, 0);
    HHFValorCheque = new CurrencyEdit(Panel1);
    HHFValorCheque->setObjectName(QStringLiteral("HHFValorCheque"));
    HHFValorCheque->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    valor->setBuddy(HHFValorCheque);
    grade->addWidget(HHFValorCheque, 3, 0);
    EdtChequepara = campo(*grade, Panel1, 2, 1, QStringLiteral("Para:"), "EdtChequepara", 10);
    EdtChequepara->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtChequepara->setText(Clock::today().toString(FormatoData));
    EdtCPFCNPJ = campo(*grade, Panel1, 2, 2, QStringLiteral("CPF / CNPJ"), "EdtCPFCNPJ", 18);
    // The helper gave this field a single column; placing it again makes it span columns 2 and 3,
    // under its title.
    grade->addWidget(EdtCPFCNPJ, 3, 2, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label8);
    layout->addWidget(Label9);
    layout->addWidget(Panel1);

    new AvancaComEnter(*this);
    // Runs after the fields exist, since findChildren sees just the children made so far. A field
    // added below this loop would miss eventFilter, and with it the exit check or the comma key.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(HHFValorCheque, &CurrencyEdit::exited, this, safeSlot(this, [this] { HHFValorChequeExit(); }));
    // Leaving the panel of the fields for another control of the form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *depois) {
        // Either pointer is null when the focus enters or leaves the application, and the window
        // test leaves out a move to another window; neither is an exit of the panel. Leaving the
        // document field for a control outside the panel can fire this as well as eventFilter, and
        // gravado_ then stops a second row.
        if (!fechando_ && antes && depois && Panel1->isAncestorOf(antes) && !Panel1->isAncestorOf(depois)
            && depois->window() == this)
            guardHandler(this, [this] { Panel1Exit(); });
    });

    Consulta &cheques = dm_.TBAuxCheques;
    // Closed before the parameter is set, so that the query opens with this form's till even if it
    // was left open for another one.
    cheques.fecha();
    cheques.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    cheques.abre();
    EdtBanco->setFocus(Qt::OtherFocusReason);
}

void TCheque::recusa(QWidget &campo, const QString &mensagem)
{
    // The notice comes before the focus change, so the cursor ends on the field to correct.
    showNotice(mensagem);
    campo.setFocus(Qt::OtherFocusReason);
}

void TCheque::HHFValorChequeExit()
{
    const Money valor = HHFValorCheque->value();
    if (valor <= Money())
        return recusa(*HHFValorCheque, QStringLiteral("O valor do cheque não pode ser negativo ou nulo!!"));
    Label8->setText(ValorPorExtenso(valor));
    dm_.TBPadrao.abre();
    // Without a current row the label keeps just its "a " prefix.
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    Label9->setText(QStringLiteral("a ") + (padrao ? padrao->string(QStringLiteral("NOME")) : QString()));
}

void TCheque::EdtCPFCNPJExit()
{
    // Several exits can reach this point for the same cheque, including those fired while the form
    // ends.
    if (gravado_)
        return; // one cheque per opening
    if (const auto branco = campoDoChequeEmBranco(EdtBanco, EdtAgencia, EdtConta, EdtCheque))
        return recusa(*branco->campo, branco->mensagem);
    const QString ValorInvalido = QStringLiteral("O Valor do cheque é inválido !!!");
    const Money valor = HHFValorCheque->value();
    if (valor <= Money())
        return recusa(*HHFValorCheque, ValorInvalido);
    // An unfinished or impossible date, such as 31/02, fails to parse. The field is then refilled
    // with today, so the operator restarts from a valid date.
    const QDate para = QDate::fromString(EdtChequepara->text(), FormatoData);
    if (!para.isValid()) {
        EdtChequepara->setText(Clock::today().toString(FormatoData));
        return recusa(*EdtChequepara, QStringLiteral("Data Inválida!!!"));
    }

    // The document's digits (and the capital letters of an alphanumeric CNPJ).
    const QString documento = text::ExtraiDocumento(EdtCPFCNPJ->text().toUpper());
    // The length picks the validator: 11 characters go to the CPF check and 14 to the CNPJ check.
    // The punctuation typed does not count, as the length is that of the extracted text.
    if (documento.size() == 11 || documento.size() == 14) {
        const documentos::Validacao validacao =
            documento.size() == 11 ? documentos::validaCPF(documento) : documentos::validaCNPJ(documento);
        if (!validacao.valido())
            return recusa(*EdtCPFCNPJ, validacao.mensagem);
    } else {
        showNotice(DocumentoInvalido); // a warning: the cheque goes on
    }

    if (valor <= Money())
        return recusa(*HHFValorCheque, ValorInvalido);
    // The four bank fields were found filled above, so what can still stop here is an empty
    // document: it gets the warning first and then this refusal, which sends the focus to the bank
    // field.
    for (QLineEdit *preenchido : {EdtBanco, EdtAgencia, EdtConta, EdtCheque, EdtCPFCNPJ}) {
        if (preenchido->text().isEmpty())
            return recusa(*EdtBanco, DadosSemPreencher);
    }

    // The document goes in as typed, punctuation included, not as the extracted text that was
    // validated.
    gravaChequeAuxiliar(dm_.TBAuxCheques, terminal_.caixa,
                        {EdtBanco->text(), EdtAgencia->text(), EdtConta->text(), EdtCheque->text(),
                         EdtCPFCNPJ->text(), para, valor},
                        false);
    // Set after the write, so a write that throws leaves the form ready for another try, and
    // before the signal and endModal, whose focus changes may bring the exit back here.
    gravado_ = true;
    emit chequeGravado(valor);
    endModal(*this, ModalResult::Ok);
}

void TCheque::done(int resultado)
{
    // Must come before QDialog::done, which hides the form and takes the focus from its field.
    // Otherwise ESC pressed in the document field would run the checks and could record the cheque
    // being abandoned.
    fechando_ = true;
    dm_.TBAuxCheques.fecha();
    QDialog::done(resultado);
}

bool TCheque::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == HHFValorCheque && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->text() == QLatin1String(".")) {
        // The point key, as on a numeric keypad, enters the decimal comma. Returning true keeps
        // the point itself from reaching the field.
        HHFValorCheque->insert(QStringLiteral(","));
        return true;
    }
    // The check runs before the field handles its own focus loss, and the event is still passed on
    // afterwards.
    if (watched == EdtCPFCNPJ && event->type() == QEvent::FocusOut && !fechando_) {
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        // Only when the focus goes to another control of the form.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            guardHandler(this, [this] { EdtCPFCNPJExit(); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::pos
