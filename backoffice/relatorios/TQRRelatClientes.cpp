/*
 * Builds the landscape customer listing, optionally narrowed by payment situation. The constructor
 * creates two independent sets of radio buttons, situation and order, in the inherited options
 * area. On each call listagem() turns them into conditions, an order and a subtitle, reruns the
 * shared query Q with them and returns layout and rows. Conditions and order go in while Q is
 * closed, the date parameter follows them, and only then is Q opened.
 */
#include "backoffice/relatorios/TQRRelatClientes.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/Consulta.h"
#include "common/processo/Clock.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TQRRelatClientes::TQRRelatClientes(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(consultas::QRelatClientes, *this))
{
    setObjectName(QStringLiteral("TQRRelatClientes"));
    setWindowTitle(QStringLiteral("Relatório de Clientes"));

    auto *situacao = new QGroupBox(QStringLiteral("Situação"), this);
    auto *coluna = new QVBoxLayout(situacao);
    RBTodos = opcaoListagem(situacao, "RBTodos", QStringLiteral("Todos os Clientes"));
    RBTodos->setChecked(true);
    RBEmDia = opcaoListagem(situacao, "RBEmDia", QStringLiteral("Clientes em Dia"));
    RBEmAtraso = opcaoListagem(situacao, "RBEmAtraso", QStringLiteral("Clientes em Atraso"));
    linhaListagem(coluna, {RBTodos, new QLabel(QStringLiteral("Inclusive Clientes sem Débito"), situacao)});
    linhaListagem(coluna, {RBEmDia, new QLabel(QStringLiteral("Com compras não pagas"), situacao)});
    linhaListagem(coluna, {RBEmAtraso, new QLabel(QStringLiteral("Com compras não pagas"), situacao)});
    Opcoes->addWidget(situacao);

    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    RBCodigo = opcaoListagem(ordem, "RBCodigo", QStringLiteral("Código do Cliente"));
    RBNome = opcaoListagem(ordem, "RBNome", QStringLiteral("Nome do Cliente"));
    RBNome->setChecked(true);
    linhaListagem(new QVBoxLayout(ordem), {RBCodigo, RBNome});
    Opcoes->addWidget(ordem);
}

Listagem TQRRelatClientes::listagem()
{
    QStringList where;
    QString ordem = RBCodigo->isChecked() ? linhas::OrdemClientesCodigo : linhas::OrdemClientesNome;
    QString situacao = RBTodos->text();
    // With RBTodos checked the condition list stays empty, which also lets through customers
    // without debts. Otherwise the shared open-debt conditions come first and one more separates
    // up to date from overdue; RBEmAtraso is the fallback when RBEmDia is not checked.
    if (!RBTodos->isChecked()) {
        where = linhas::WhereClientesComDebito;
        where << (RBEmDia->isChecked() ? linhas::ClientesEmDia : linhas::ClientesEmAtraso);
        situacao = RBEmDia->isChecked() ? RBEmDia->text() : RBEmAtraso->text();
    }
    Q.fecha();
    // Set even when empty, so that conditions left by an earlier restricted run do not narrow a
    // later run for all customers.
    Q.setWhere(where);
    Q.setOrdem(ordem);
    // HOJE is bound under the same test that added the debt conditions. The date is taken at each
    // run, so a form left open past midnight uses the new day.
    if (!RBTodos->isChecked())
        Q.parametro(QStringLiteral("HOJE"), Clock::today());
    Q.abre();
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("Relatório de Clientes"),
            .subtitulos = {situacao},
            .paisagem = true,
            .colunas = {{u"Código", u"CODIGO", 18},
                        {u"Nome", u"NOME", 62, {}, ColunaRelatorio::Estica},
                        {u"Endereço", u"ENDERECO", 70, {}, ColunaRelatorio::Estica},
                        {u"Cidade", u"CIDADE", 63, {}, ColunaRelatorio::Estica},
                        {u"Telefone", u"TELEFONERESIDENCIAL", 32},
                        {u"Celular", u"CELULAR", 32}},
            .totais = {.legendaConta = QStringLiteral("Total de clientes:")},
            .semLinhas = QStringLiteral("Nenhum cliente encontrado."),
            .linhas = Q.linhas()};
}

} // namespace dolvero::retaguarda
