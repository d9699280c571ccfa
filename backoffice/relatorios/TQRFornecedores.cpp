/*
 * Builds the landscape supplier listing, whose one choice is the sort order. The constructor
 * obtains the query Q from dm and puts two radio buttons in the inherited options area; listagem()
 * reads them, reruns Q and returns the page layout together with the rows. Q has to be closed,
 * given its order and opened before its rows are read, and this happens on each call, so the
 * listing follows the choice made at that moment.
 */
#include "backoffice/relatorios/TQRFornecedores.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/Consulta.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TQRFornecedores::TQRFornecedores(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(consultas::QRelatFornecedores, *this))
{
    setObjectName(QStringLiteral("TQRFornecedores"));
    setWindowTitle(QStringLiteral("Relatório de Fornecedores"));
    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    RBNomeFantasia = opcaoListagem(ordem, "RBNomeFantasia", QStringLiteral("Nome Fantasia"));
    RBNomeFantasia->setChecked(true);
    RBRazaoSocial = opcaoListagem(ordem, "RBRazaoSocial", QStringLiteral("Razão Social"));
    linhaListagem(new QVBoxLayout(ordem), {RBNomeFantasia, RBRazaoSocial});
    Opcoes->addWidget(ordem);
}

Listagem TQRFornecedores::listagem()
{
    Q.fecha();
    // One button decides: whatever leaves RBRazaoSocial unchecked sorts by NOME, the trade name
    // column.
    Q.setOrdem(RBRazaoSocial->isChecked() ? QStringLiteral("ORDER BY RAZAOSOCIAL") : QStringLiteral("ORDER BY NOME"));
    Q.abre();
    // The column widths add up to 277, the same sum as in the customer and birthday listings, so a
    // wider column needs a narrower one beside it to keep that sum.
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("Relatório de Fornecedores"),
            .paisagem = true,
            .colunas = {{u"Código", u"CODIGO", 14},
                        {u"Razão Social", u"RAZAOSOCIAL", 44, {}, ColunaRelatorio::Estica},
                        {u"Nome Fantasia", u"NOME", 38, {}, ColunaRelatorio::Estica},
                        {u"Endereço", u"ENDERECO", 44, {}, ColunaRelatorio::Estica},
                        {u"Cidade", u"CIDADE", 36, {}, ColunaRelatorio::Estica},
                        {u"Telefone", u"TELEFONE", 22},
                        {u"Celular", u"CELULAR", 22},
                        {u"CNPJ", u"CGC", 32, u"CNPJ/CPF"},
                        {u"Insc. Estadual", u"INSCRICAOESTADUAL", 25}},
            .totais = {.legendaConta = QStringLiteral("Total de fornecedores:")},
            .semLinhas = QStringLiteral("Nenhum fornecedor cadastrado."),
            .linhas = Q.linhas()};
}

} // namespace dolvero::retaguarda
