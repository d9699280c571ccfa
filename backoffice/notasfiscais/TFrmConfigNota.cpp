/*
 * Builds the register of invoice types on top of FormularioCadastro and adds a lookup button to
 * the CFOP edits. The constructor describes the search and one page of fields in a chain of calls;
 * the chain fills the DBEdit and DBCombo pointers, which the button code then uses to rearrange
 * the page. The fields work on the record of the inherited query, so the closing check first hands
 * the controls' contents to that record and then reads it back. The lookup window works apart from
 * the record and returns nothing to it.
 */
#include "backoffice/notasfiscais/TFrmConfigNota.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "backoffice/notasfiscais/TPesqCFOP.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

const QString TFrmConfigNota::MensagemDescricao = QStringLiteral("O campo DESCRIÇÃO não pode estar em branco!!!");
const QString TFrmConfigNota::MensagemNatureza =
    QStringLiteral("O campo NATUREZA DA NOTA não pode estar em branco!!!");
const QString TFrmConfigNota::MensagemEmissor = QStringLiteral("O campo EMISSOR DA NOTA não pode estar em branco!!!");
const QString TFrmConfigNota::MensagemAlterarEstoque =
    QStringLiteral("O campo ALTERAR O ESTOQUE não pode estar em branco!!!");
const QString TFrmConfigNota::MensagemTipoPreco =
    QStringLiteral("O campo PREÇO DOS ITENS DA NOTA não pode estar em branco!!!");
const QString TFrmConfigNota::MensagemAlteracaoPreco =
    QStringLiteral("O campo PODE ALTERAR VALOR DO ITEM não pode estar em branco!!!");

namespace {

namespace nota = colunas::TBConfigNota;

// Each pair is the text shown and the value kept in the column. The stock choice and the
// price-change choice share this list.
const std::vector<std::pair<QString, QString>> SimNao{{QStringLiteral("SIM"), QStringLiteral("Y")},
                                                      {QStringLiteral("NÃO"), QStringLiteral("N")}};

// The small button of a CFOP, on the edit's line.
QPushButton *botaoAoLado(QWidget *pagina, QLineEdit *edit, const char *nome)
{
    // The button gets no parent here; adding it to the row layout below gives it one.
    auto *botao = new QPushButton(QStringLiteral("..."));
    botao->setObjectName(QLatin1String(nome));
    botao->setMaximumWidth(32);
    // The page must be laid out by a QFormLayout. With another layout the cast gives null and the
    // next calls would fail.
    auto *campos = qobject_cast<QFormLayout *>(pagina->layout());
    int linha = -1;
    QFormLayout::ItemRole papel;
    // The row has to be read before the edit is removed, because afterwards the layout no longer
    // knows where it was.
    campos->getWidgetPosition(edit, &linha, &papel);
    // removeWidget only takes the edit out of the layout. The widget itself lives on, so the
    // DBEdit pointer stays valid when the edit moves into the new frame.
    campos->removeWidget(edit);
    auto *quadro = new QWidget(pagina);
    auto *linhaCfop = new QHBoxLayout(quadro);
    linhaCfop->setContentsMargins(0, 0, 0, 0);
    edit->setMaximumWidth(90);
    linhaCfop->addWidget(edit);
    linhaCfop->addWidget(botao);
    linhaCfop->addStretch(1);
    // The frame goes back into the same row, so the edit and its button stay beside the CFOP's
    // label.
    campos->setWidget(linha, QFormLayout::FieldRole, quadro);
    return botao;
}

} // namespace

TFrmConfigNota::TFrmConfigNota(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBConfigNota, parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmConfigNota"));
    setWindowTitle(QStringLiteral("Configuração de Notas Fiscais"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou descrição da Nota Fiscal",
                  {{nota::Codigo, u"Código", 70}, {nota::Descricao, u"Descrição"}});

    PaginaCadastro &p = pagina(u"Características da Nota Fiscal");
    // Each obrigatorio applies to the field added just before it, so a new field must not be put
    // between a field and its obrigatorio. The CFOP edits at the end have none.
    p.texto(nota::Descricao, u"Descrição da Nota", &DBEditDescricao)
        .obrigatorio(MensagemDescricao)
        .lista(nota::Natureza, u"Natureza da Nota",
               {{QStringLiteral("Nota Fiscal de Entrada"), QStringLiteral("E")},
                {QStringLiteral("Nota Fiscal de Saída"), QStringLiteral("S")}},
               &DBComboNatureza)
        .obrigatorio(MensagemNatureza)
        .lista(nota::Emissor, u"Emissor da Nota",
               {{QStringLiteral("Nota Fiscal emitida pelo próprio Estabelecimento"), QStringLiteral("P")},
                {QStringLiteral("Nota Fiscal emitida por Terceiros"), QStringLiteral("T")}},
               &DBComboEmissor)
        .obrigatorio(MensagemEmissor)
        .lista(nota::AlterarEstoque, u"Alterar o Estoque", SimNao, &DBComboAlterarEstoque)
        .obrigatorio(MensagemAlterarEstoque)
        .lista(nota::TipoPreco, u"Preço dos Itens na Nota",
               {{QStringLiteral("PREÇO DE CUSTO"), QStringLiteral("C")},
                {QStringLiteral("PREÇO DE VENDA ORIGINAL"), QStringLiteral("O")},
                {QStringLiteral("PREÇO DE VENDA À VISTA"), QStringLiteral("V")},
                {QStringLiteral("PREÇO DE VENDA A PRAZO"), QStringLiteral("P")}},
               &DBComboTipoPreco)
        .obrigatorio(MensagemTipoPreco)
        .lista(nota::PermitirAlteracaoPreco, u"Pode alterar valor do item", SimNao, &DBComboAlteracaoPreco)
        .obrigatorio(MensagemAlteracaoPreco)
        .texto(nota::CFOPMesmoEstado, u"CFOP para produtos sem Subst.Trib. para Nota Fiscal do mesmo Estado",
               &DBEditCFOPMesmoEstado)
        .texto(nota::CFOPSTMesmoEstado, u"CFOP para produtos com Subst.Trib. para Nota Fiscal do mesmo Estado",
               &DBEditCFOPSTMesmoEstado)
        .texto(nota::CFOPOutroEstado, u"CFOP para produtos sem Subst.Trib. para Nota Fiscal de outro Estado",
               &DBEditCFOPOutroEstado)
        .texto(nota::CFOPSTOutroEstado, u"CFOP para produtos com Subst.Trib. para Nota Fiscal de outro Estado",
               &DBEditCFOPSTOutroEstado);
    // These calls need the edit pointers that the chain above has filled, so they cannot come
    // earlier.
    BtnCFOPMesmoEstado = botaoAoLado(p, DBEditCFOPMesmoEstado, "BtnCFOPMesmoEstado");
    BtnCFOPSTMesmoEstado = botaoAoLado(p, DBEditCFOPSTMesmoEstado, "BtnCFOPSTMesmoEstado");
    BtnCFOPOutroEstado = botaoAoLado(p, DBEditCFOPOutroEstado, "BtnCFOPOutroEstado");
    BtnCFOPSTOutroEstado = botaoAoLado(p, DBEditCFOPSTOutroEstado, "BtnCFOPSTOutroEstado");
    // The four buttons share one handler, which is not told which button was pressed.
    for (QPushButton *botao : {BtnCFOPMesmoEstado, BtnCFOPSTMesmoEstado, BtnCFOPOutroEstado, BtnCFOPSTOutroEstado})
        connect(botao, &QPushButton::clicked, this, safeSlot(this, [this] { PesquisaCFOPClick(); }));
    resize(760, 640);
}

void TFrmConfigNota::PesquisaCFOPClick()
{
    // The result of the dialog is not used, so looking up a code changes no field.
    DialogHost::exec(*new TPesqCFOP(dm_, this));
}

// Decides whether the form may close while a record is being edited or inserted. False means some
// value is still absent or was refused by its field.
bool TFrmConfigNota::podeFechar()
{
    if (!consulta().editando())
        return true;
    try {
        // Text still in a control is not yet in the record. Without this step a value just typed
        // would count as empty below.
        entregaControles();
    } catch (const CampoRecusado &) {
        return false; // a value its field cannot hold is not filled in
    }
    // The price type and the price-change choice are not in this list, so leaving them empty does
    // not hold the form open.
    for (const char *campo : {"DESCRICAO", "NATUREZA", "EMISSOR", "ALTERARESTOQUE", "CFOPMESMOESTADO",
                              "CFOPSTMESMOESTADO", "CFOPOUTROESTADO", "CFOPSTOUTROESTADO"}) {
        const fb::Value &valor = consulta().campo(QLatin1String(campo));
        // Null and blanks alone both count as empty. With three CFOPs filled and the fourth
        // holding two spaces, the form stays open.
        if (fb::isNull(valor) || fb::displayText(valor).trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace dolvero::retaguarda
