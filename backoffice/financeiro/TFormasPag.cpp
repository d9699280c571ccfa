/*
 * Sets up the register of payment methods on the common register form: the search and its grid
 * first, then one page of bound fields. The only behaviour added to the base class is the ENTER
 * key on buttons.
 */
#include "backoffice/financeiro/TFormasPag.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "common/janelas/AvancaComEnter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace dolvero::retaguarda {

TFormasPag::TFormasPag(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBFormasPag, parent)
{
    setObjectName(QStringLiteral("FormasPag"));
    setWindowTitle(QStringLiteral("Cadastro de Formas de Pagamento"));
    montaPesquisa(u"Digite o código ou descrição da Forma de Pagto.",
                  {{colunas::TBFormasPag::Codigo, u"Código", 70},
                   {colunas::TBFormasPag::Nome, u"Nome"},
                   {colunas::TBFormasPag::Desconto, u"Desconto(%)", 90},
                   {colunas::TBFormasPag::Tipo, u"Tipo", 120}});
    EditPesquisa->setMaxLength(40);
    // Each text is both the stored value and the caption, so rewording one would leave rows saved
    // with the old text without a matching item.
    const QString vista = QStringLiteral("Venda à Vista");
    const QString prazo = QStringLiteral("Venda a Prazo");
    pagina(u"Dados")
        .texto(colunas::TBFormasPag::Nome, u"Nome", &DBEditNome)
        .texto(colunas::TBFormasPag::Desconto, u"Desconto(%)", &DBEditDesconto)
        .lista(colunas::TBFormasPag::Tipo, u"Tipo de Forma de Pagto.", {{vista, vista}, {prazo, prazo}}, &DBComboTipo);
    resize(560, 460);
}

// The event type is tested before the cast, which is valid for key events only. Keys on other
// controls, and those that trata does not take, go on to the base class.
bool TFormasPag::eventFilter(QObject *alvo, QEvent *event)
{
    // ENTER moves on from every control here, buttons included.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton *>(alvo)
        && AvancaComEnter::trata(*this, alvo, *static_cast<QKeyEvent *>(event), AvancaComEnter::Alcance::TodoControle))
        return true;
    return FormularioCadastro::eventFilter(alvo, event);
}

} // namespace dolvero::retaguarda
