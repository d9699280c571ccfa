/*
 * Edits suppliers on top of FormularioCadastro, normalising and checking what identifies them. The
 * constructor lays out the search and the page; valida() then reads the fields through texto(),
 * writes their normalised form back to the query and refuses what fails its check. The state is
 * handled first because the registration is checked and formatted against it. eventFilter() keeps
 * punctuation out while typing.
 */
#include "backoffice/fornecedores/TFornecedor.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/FormatoCampo.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/texto/TextLayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dolvero::retaguarda {

const QString TFornecedor::MensagemDocumentoInvalido = QStringLiteral("Documento Inválido!!!");

namespace {

namespace coluna = colunas::TBFornecedores;

// Makes a bold heading for a group of fields. The text is read as UTF-8 because the headings have
// accents.
QLabel *grupo(const char *titulo)
{
    return new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(titulo)));
}

} // namespace

TFornecedor::TFornecedor(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBFornecedores, parent)
{
    setObjectName(QStringLiteral("Fornecedor"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
    montaPesquisa(u"Digite o código ou nome do fornecedor",
                  {{coluna::Codigo, u"Código", 70}, {coluna::Nome, u"Nome"}});

    pagina(u"Dados")
        .controle({}, grupo("Preenchimento Obrigatório"))
        .texto(coluna::RazaoSocial, u"Razão Social", &DBEditRazaoSocial)
        .texto(coluna::Nome, u"Nome Fantasia", &DBEditNome)
        .texto(coluna::Estado, u"Estado", &DBEditEstado)
        .texto(coluna::CGC, u"C.N.P.J. / C.P.F.", &DBEditCGC)
        .formato(FormatoCNPJCPF)
        .texto(coluna::InscricaoEstadual, u"Insc. Estadual", &DBEditInscricaoEstadual)
        .controle({}, grupo("Preenchimento Opcional"))
        .texto(coluna::Endereco, u"Endereço")
        .texto(coluna::Bairro, u"Bairro")
        .texto(coluna::Cidade, u"Cidade")
        .texto(coluna::CEP, u"CEP", &DBEditCEP)
        .texto(coluna::Telefone, u"Telefone", &DBEditTelefone)
        .texto(coluna::Celular, u"Celular", &DBEditCelular)
        .texto(coluna::Email, u"E-Mail")
        .memo(coluna::Observacao, u"Observações", &DBMemoObservacao);
    // Typed over their masks: five digits and three more, the area code and
    // the number (nine digits for a mobile's).
    DBEditCEP->setInputMask(QStringLiteral("99999-000;_"));
    // In a Qt mask 9 requires a digit and 0 merely permits one, so here the area code may stay
    // blank but not the number.
    DBEditTelefone->setInputMask(QStringLiteral("(00)9999-9999;_"));
    DBEditCelular->setInputMask(QStringLiteral("(00)99999-9999;_"));
    DBMemoObservacao->setMaximumHeight(80);
    resize(640, 760);
}

// A null field reads as an empty string, so valida() needs no separate case for it.
QString TFornecedor::texto(const QString &campo) const
{
    return fb::toText(consulta().campo(campo)).value_or(QString());
}

void TFornecedor::valida()
{
    Consulta &fornecedor = consulta();

    // For example, " sp " becomes "SP". The field is written only when the text differs, and a
    // text of blanks alone is stored as null.
    const QString estado = texto(coluna::Estado).trimmed().toUpper();
    if (estado != texto(coluna::Estado))
        fornecedor.setCampo(coluna::Estado, estado.isEmpty() ? fb::Value{} : fb::Value{estado});
    if (const documentos::Validacao uf = documentos::validaUF(estado); !uf.valido())
        recusa(DBEditEstado, uf.mensagem);

    // A document typed as 00.000.000/0000-00 has 18 characters and is reduced to 14, so the
    // lengths tested below are those of the bare document.
    const QString documento = text::ExtraiDocumento(texto(coluna::CGC));
    if (documento != texto(coluna::CGC))
        fornecedor.setCampo(coluna::CGC, documento.isEmpty() ? fb::Value{} : fb::Value{documento});
    documentos::Validacao cgc;
    // The length picks the check. An empty document has length 0 and takes the middle branch, so
    // the field cannot be left blank.
    if (documento.size() == 14)
        cgc = documentos::validaCNPJ(documento);
    else if (documento.size() != 11)
        cgc = documentos::Validacao{MensagemDocumentoInvalido};
    else
        cgc = documentos::validaCPF(documento);
    if (!cgc.valido())
        recusa(DBEditCGC, cgc.mensagem);

    const QString inscricao = texto(coluna::InscricaoEstadual);
    if (const documentos::Validacao ie = documentos::validaInscricaoEstadual(inscricao, estado); !ie.valido())
        recusa(DBEditInscricaoEstadual, ie.mensagem);
    // Formatting waits until the registration has been checked, and the field is written only if
    // the state's form differs from what was typed.
    const QString formatada = documentos::formataInscricaoEstadual(inscricao, estado);
    if (formatada != inscricao)
        fornecedor.setCampo(coluna::InscricaoEstadual, formatada);
}

bool TFornecedor::eventFilter(QObject *alvo, QEvent *event)
{
    // The document and the registration are typed without their punctuation.
    if (event->type() == QEvent::KeyPress && (alvo == DBEditCGC || alvo == DBEditInscricaoEstadual)) {
        // Returning true consumes the key, so the field never receives it. Pasted text does not
        // come through here as such keys; for the document, valida() still removes the
        // punctuation.
        const QString tecla = static_cast<QKeyEvent *>(event)->text();
        if (tecla == u"-" || tecla == u"." || tecla == u"/")
            return true;
    }
    return FormularioCadastro::eventFilter(alvo, event);
}

} // namespace dolvero::retaguarda
