#pragma once

// The shop the NF-e entry form's tests drive it over, by keys, the boxes and
// dialogs answered through DialogHost.

#include "backoffice/nfe/TFrmCadastraNFE.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/login/UsuarioSessao.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
QT_END_NAMESPACE

namespace dolvero::test {

// An amount of reais in cents.
inline Money centavosNFe(std::int64_t centavos)
{
    return Money::fromRaw(centavos * 100);
}

// An alphanumeric CNPJ with its check digits: each character counts as its
// code less 48, weighed from 2 to 9 from the right, as the digits do.
inline QString cnpjComLetras(const QString &base12)
{
    QString cnpj = base12;
    for (int dv = 0; dv < 2; ++dv) {
        int soma = 0;
        int peso = 2;
        for (int i = int(cnpj.size()) - 1; i >= 0; --i) {
            soma += (cnpj[i].unicode() - 48) * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        cnpj += QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
    }
    return cnpj;
}

// The shop in São Paulo (CNPJ 11.222.333/0001-81) with its administrator
// logged in at terminal 1, a supplier's entry type (not the shop's own), and
// products of each tax class with their NCM.
class LojaNFe : public ModuloRetaguarda
{
protected:
    // Codes of the products.
    static constexpr const char *Integral = "7890000000001";  // 33,33, 18 %, insurance 1,5 %, stock 10
    static constexpr const char *Reduzida = "7890000000002";  // 100,00, 18 % on 80 %, stock 20
    static constexpr const char *Substituicao = "7890000000003"; // 5,00, stock 30
    static constexpr const char *Isenta = "7890000000004";    // 8,00
    static constexpr const char *NaoTributada = "7890000000005"; // 4,00
    static constexpr const char *ComFrete = "7890000000006";  // 50,00, freight 10 %

    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        entraComoAdministrador();
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (1, 'HD1')"));
        dm.TBKSAut.abre();
        dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(1));
        db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP', CGC = '11.222.333/0001-81'"));
        db.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) VALUES "
            "('A COMPRA', 'E', 'T', 'Y', 'C', 'Y', 1102, 2102, 1403, 2403)"));
        const struct {
            const char *codigo;
            const char *nome;
            const char *tributacao;
            const char *aliquota;
            const char *reducao;
            const char *preco;
            const char *estoque;
            const char *seguro;
            const char *frete;
        } produtos[] = {
            {Integral, "DIPIRONA 500MG", "Base de Cálculo Integral", "18", "0", "33.33", "10", "1.5", "0"},
            {Reduzida, "LORATADINA 10MG", "Base de Cálculo Reduzida", "18", "20", "100", "20", "0", "0"},
            {Substituicao, "SORO FISIOLOGICO", "Substituição Tributária", "0", "0", "5", "30", "0", "0"},
            {Isenta, "ALCOOL GEL", "Isenta", "0", "0", "8", "40", "0", "0"},
            {NaoTributada, "CURATIVO", "Não Tributada", "0", "0", "4", "50", "0", "0"},
            {ComFrete, "NEBULIZADOR", "Base de Cálculo Integral", "12", "0", "50", "5", "0", "10"},
        };
        for (const auto &p : produtos)
            db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOCUSTO, PRECOVENDA, "
                                      "ESTOQUEATUAL, TRIBUTACAO, ALIQUOTA, BASECALCULO, NCM, SEGURO, FRETE, OUTROS) "
                                      "VALUES (?, ?, 'UN', 1, CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,3)), ?, "
                                      "CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,4)), '30049099', "
                                      "CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,4)), 0)"),
                       {QString::fromLatin1(p.codigo), QString::fromLatin1(p.nome), QString::fromLatin1(p.preco),
                        QString::fromLatin1(p.estoque), QString::fromUtf8(p.tributacao), QString::fromLatin1(p.aliquota),
                        QString::fromLatin1(p.reducao), QString::fromLatin1(p.seguro), QString::fromLatin1(p.frete)});
        instalaSintegra(pasta.path());
        ASSERT_TRUE(retaguarda::CarregaDllSintegra(pasta.path()));
        // A box or window no step of the test answers fails the test instead
        // of waiting for a person.
        inesperadas_.emplace(
            [](const MessageRequest &pedido) {
                ADD_FAILURE() << "unexpected box: " << pedido.text.toStdString();
                return pedido.buttons.front();
            },
            [](QDialog &janela) {
                ADD_FAILURE() << "unexpected window: " << janela.windowTitle().toStdString();
                janela.reject();
            });
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
        inesperadas_.reset();
        retaguarda::LiberaDllSintegra();
    }

    // The form made and shown as the menu shows it; the boxes it shows on
    // the way (the test environment's warning) in the order they came.
    QStringList abre()
    {
        delete form.data();
        deletePendingWindows();
        MessageRecorder avisos;
        DialogHost::ScopedAnswers ativas(avisos.answerer());
        form = new retaguarda::TFrmCadastraNFE(dm, &principal);
        mostraAtiva(*form);
        return avisos.texts();
    }

    // A click on the button; the boxes answered in turn, a dialog closed
    // (or driven by `dialogo`); the texts of the boxes.
    QStringList clica(QPushButton *botao, std::vector<ModalResult> respostas = {},
                      std::function<void(QDialog &)> dialogo = {})
    {
        MessageRecorder avisos(std::move(respostas));
        DialogHost::ScopedAnswers ativas(avisos.answerer(), dialogo ? dialogo : [](QDialog &janela) { janela.reject(); });
        QTest::mouseClick(botao, Qt::LeftButton);
        return avisos.texts();
    }

    // Leaves the focused field for the product search, as TAB would; the
    // boxes shown on the way.
    QStringList sai(QWidget *para = nullptr)
    {
        MessageRecorder avisos;
        DialogHost::ScopedAnswers ativas(avisos.answerer());
        (para ? para : static_cast<QWidget *>(form->EditPesquisa))->setFocus(Qt::TabFocusReason);
        return avisos.texts();
    }

    // The product found by its code, the quantity and the discount typed.
    void produto(const char *codigo, const QString &quantidade = QStringLiteral("1"),
                 const QString &desconto = QStringLiteral("0"))
    {
        form->PageControl1->setCurrentIndex(1);
        retype(form->EditPesquisa, QString::fromLatin1(codigo));
        retype(form->HHFQuantidade, quantidade);
        retype(form->HHFDescontoProduto, desconto);
        form->EdtNCM->setFocus(Qt::TabFocusReason);
    }

    // "Lançar Item" for the product: the boxes shown.
    QStringList lanca(const char *codigo, const QString &quantidade = QStringLiteral("1"),
                      const QString &desconto = QStringLiteral("0"))
    {
        produto(codigo, quantidade, desconto);
        return clica(form->BitBtn5);
    }

    // A recipient that passes the checks: a company of São Paulo (city
    // 3550308), or of Curitiba (4106902) with an alphanumeric CNPJ.
    void destinatarioValido(bool outroEstado = false)
    {
        form->PageControl1->setCurrentIndex(0);
        retype(form->EdtDestinatario, QStringLiteral("FARMACIA CLIENTE LTDA"));
        retype(form->EdtCPFCNPJ, outroEstado ? cnpjComLetras(QStringLiteral("12ABC34501DE"))
                                             : QStringLiteral("04252011000110"));
        retype(form->EdtEndereco, QStringLiteral("RUA DAS FLORES"));
        retype(form->EdtNumero, QStringLiteral("100"));
        retype(form->EdtBairro, QStringLiteral("CENTRO"));
        retype(form->EdtCodIBGE, outroEstado ? QStringLiteral("4106902") : QStringLiteral("3550308"));
        ASSERT_EQ(sai(form->EdtCEP), QStringList{});
        retype(form->EdtCEP, outroEstado ? QStringLiteral("80010000") : QStringLiteral("01310100"));
        retype(form->EdtTelefone, QStringLiteral("1133334444"));
        retype(form->EdtEmail, QStringLiteral("COMPRAS@CLIENTE.COM.BR"));
        sai(form->EdtDestinatario);
    }

    std::vector<fb::Row> itensDoTerminal()
    {
        return db.query(QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE, SUBTOTAL, DESCONTO, TOTAL, BC, ICMS, CST, "
                                       "NCM, SEGURO, FRETE, OUTROS, LOTE, LOTE_FAB, LOTE_VAL, FRACIONAMENTO, "
                                       "IDENTIFICADO, ALTERARPRECO FROM AUXCADASTRANOTA WHERE CAIXA = 1 ORDER BY ITEM"));
    }

    std::vector<fb::Row> notas()
    {
        return db.query(QStringLiteral("SELECT SEQUENCIAL, DATA, DATAEMISSAO, NFE, STATUSNFE, NUMERONOTAFISCAL, "
                                       "MODELONOTAFISCAL, SERIENOTAFISCAL, CPFCNPJ, INSCRICAOESTADUAL, NOME, ENDERECO, "
                                       "ENDER_NUMERO, CODCIDADEIBGE, CIDADE, ESTADO, CEP, TELEFONE, EMAIL, "
                                       "TOTALPRODUTOSNOTA, TOTALGERALNOTA, FRETENOTA, TIPOFRETE, TIPOVENDA, "
                                       "ENQUADRAMENTONFE, FINALIDADENFE, INFORMACOESADICIONAIS, CODIGOOPERADOR "
                                       "FROM NOTASENTRADASESAIDAS ORDER BY SEQUENCIAL"));
    }

    Quantity estoque(const char *codigo)
    {
        return *db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = ?"),
                         {QString::fromLatin1(codigo)})
                    .front()
                    .quantity(QStringLiteral("ESTOQUEATUAL"));
    }

    static Quantity unidades(std::int64_t n) { return Quantity::fromRaw(n * 1000); }

    QWidget principal;
    QPointer<retaguarda::TFrmCadastraNFE> form;

private:
    std::optional<DialogHost::ScopedAnswers> inesperadas_;
};

} // namespace dolvero::test
