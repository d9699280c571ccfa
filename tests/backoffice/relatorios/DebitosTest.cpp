// The customers' debts by keys on the shop database: per customer or by
// due date, of the dates chosen, the fines brought up to date first, and
// the collection letters from their templates beside the program.

#include "backoffice/relatorios/TDebClientes.h"
#include "common/consulta/FormatoCampo.h"
#include "tests/backoffice/relatorios/ListagensTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace dolvero;
using namespace dolvero::test;
using namespace dolvero::retaguarda;

namespace {

class DebitosTest : public ListagensTeste
{
protected:
    void SetUp() override
    {
        ListagensTeste::SetUp();
        db.execute(QStringLiteral("UPDATE PADRAO SET NOME = 'DROGARIA MODELO', TELEFONE = '(11) 3333-4444', "
                                  "TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1, TOLERANCIA = 5"));
        db.execute(QStringLiteral("INSERT INTO CONFIGURACAOCARTACOBRANCA (CODIGO, DESCRICAO) VALUES (1, 'PRIMEIRO AVISO')"));
        cliente(30, "ANA DEVEDORA");
        parcela(30, QDate(2027, 2, 1), "100.00");
        parcela(30, QDate(2027, 3, 10), "50.00");
        cliente(31, "BIA EM DIA");
        parcela(31, QDate(2027, 2, 20), "30.00");
        parcela(31, QDate(2027, 1, 20), "0.00");
        // The customer of this instalment is no longer registered.
        parcela(99, QDate(2027, 2, 5), "70.00");
    }

    void cliente(int codigo, const char *nome)
    {
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL) VALUES (?, ?, 'RUA B, 20')"),
                   {std::int64_t(codigo), QString::fromLatin1(nome)});
    }

    void parcela(int cliente, const QDate &vencimento, const char *restante)
    {
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, VENCIMENTO, VALOR, VALORRESTANTE, "
                                  "MULTA) VALUES (?, ?, 150, CAST(? AS NUMERIC(15,2)), 0)"),
                   {std::int64_t(cliente), vencimento, QString::fromLatin1(restante)});
    }

    QString multas()
    {
        QStringList lista;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT MULTA FROM PARCELADECOMPRA ORDER BY SEQUENCIAL")))
            lista << formataCampo(r[QStringLiteral("MULTA")], QStringLiteral("0.00"));
        return lista.join(u' ');
    }

    void modelo(const char *nome, const char *texto)
    {
        QFile arquivo(QDir(dm.pastaPrograma()).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(texto);
    }
};

// Each option's customers or instalments and what they owe: the deleted
// customer's instalment by due date only, the total debts with the
// instalments due later, what fell due up to a date or between two.
TEST_F(DebitosTest, EachOptionListsItsDebts)
{
    struct Caso
    {
        const char *nome;
        const char *data;  // the option, by its object name
        const char *ordem; // RadioButton1 (code), RadioButton5 (name), RadioButton3 (due date)
        std::vector<const char *> linhas;
        QStringList ausentes;
    };
    const Caso casos[] = {
        {"by due date", "RadioButton2", "RadioButton3",
         {"01/02/2027 +30 +ANA DEVEDORA .*100,00", "05/02/2027 +EXCLUÍDO DO CADASTRO .*70,00",
          "20/02/2027 +31 +BIA EM DIA .*30,00", "10/03/2027 +30 +ANA DEVEDORA .*50,00", "TOTAL: +250,00"},
         {}},
        {"per customer: the customers' table leads", "RadioButton2", "RadioButton5",
         {"30 +ANA DEVEDORA .*150,00", "31 +BIA EM DIA .*30,00", "TOTAL DOS DÉBITOS: +180,00", "TOTAL DE CLIENTES: 2"},
         {"EXCLUÍDO", "Não Identificado"}},
        {"total debts of those overdue up to today", "RadioButton4", "RadioButton5",
         {"DÉBITOS TOTAIS DE CLIENTES INICIADOS ATÉ 10/02/2027", "30 +ANA DEVEDORA .*150,00", "TOTAL DOS DÉBITOS: +150,00"},
         {"BIA EM DIA"}},
        {"due up to today", "RadioButton6", "RadioButton1",
         {"CONTAS VENCIDAS ATÉ 10/02/2027", "30 +ANA DEVEDORA .*100,00", "TOTAL DOS DÉBITOS: +100,00"},
         {"BIA EM DIA"}},
        {"due between", "RadioButton7", "RadioButton3",
         {"VENCIMENTO DE 11/01/2027 A 10/02/2027", "01/02/2027 +30 +ANA DEVEDORA", "05/02/2027 +EXCLUÍDO DO CADASTRO",
          "TOTAL: +170,00"},
         {"BIA EM DIA"}},
    };
    for (const Caso &c : casos) {
        auto &janela = abre<TDebClientes>("TDebClientes");
        janela.findChild<QRadioButton *>(QString::fromLatin1(c.data))->click();
        janela.findChild<QRadioButton *>(QString::fromLatin1(c.ordem))->click();
        const QString texto = matricial(janela);
        EXPECT_TRUE(mensagens.asked.empty()) << c.nome << mensagens.texts().join(u'|').toStdString();
        qsizetype desde = 0;
        for (const char *linha : c.linhas) {
            const QRegularExpressionMatch achada = QRegularExpression(QString::fromUtf8(linha)).match(texto, desde);
            ASSERT_TRUE(achada.hasMatch()) << c.nome << ": " << linha << "\n" << texto.toStdString();
            desde = achada.capturedEnd();
        }
        for (const QString &ausente : c.ausentes)
            EXPECT_FALSE(texto.contains(ausente, Qt::CaseInsensitive)) << c.nome << ": " << ausente.toStdString();
    }
}

// The fines of every open instalment are brought up to today before the
// report; a date that is no date stops it first, and writes no fine.
TEST_F(DebitosTest, ADateThatIsNoDateWritesNoFine)
{
    auto &janela = abre<TDebClientes>("TDebClientes");
    janela.RadioButton6->click();
    digita(janela.MaskEdit1, "30022027");
    EXPECT_TRUE(matricial(janela).isEmpty());
    EXPECT_EQ(mensagens.texts(), QStringList{FormularioRelatorio::DataInvalida});
    EXPECT_EQ(janela.focusWidget(), janela.MaskEdit1);
    EXPECT_EQ(multas(), QStringLiteral("0,00 0,00 0,00 0,00 0,00"));

    // 100,00 overdue 9 days at 0,1 % a day.
    digita(janela.MaskEdit1, "10022027");
    EXPECT_FALSE(matricial(janela).isEmpty());
    EXPECT_EQ(multas(), QStringLiteral("0,90 0,00 0,00 0,00 0,00"));
}

// "Emitir Carta de Cobrança" takes the order by due date away; a letter
// kind without its template says where it was looked for and prints
// nothing; with its template, one letter per customer with the debt.
TEST_F(DebitosTest, CollectionLettersComeFromTheirTemplatesOnePerCustomer)
{
    auto &janela = abre<TDebClientes>("TDebClientes");
    janela.RadioButton3->click();
    EXPECT_FALSE(janela.IB_LookupCombo1->isEnabled());
    janela.CheckBox1->click();
    EXPECT_FALSE(janela.RadioButton3->isEnabled());
    EXPECT_TRUE(janela.RadioButton5->isChecked());
    escolhe(janela.IB_LookupCombo1, QStringLiteral("PRIMEIRO AVISO"));

    const QString pasta = QDir(dm.pastaPrograma()).path();
    for (const char *arquivo : {"FrxCartaCobranca1.fr3", "FryCartaCobranca1.fr3"}) {
        mensagens.asked.clear();
        const bool matricialmente = arquivo[2] == 'y';
        const QString texto = matricialmente ? matricial(janela) : laser(janela);
        EXPECT_TRUE(texto.isEmpty()) << arquivo;
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Não foi encontrado o arquivo ")
                                                 + QDir(pasta).filePath(QString::fromLatin1(arquivo))
                                                 + QStringLiteral(" que corresponde a esta carta de cobrança!!!")});
    }

    const char *carta = "Prezado(a) [frxQ.\"NOME\"],\n"
                        "consta em aberto o valor de R$ [frxQ.\"DEBITO\":0.00].\n"
                        "[FrxPadrao.\"NOME\"] - [FrxPadrao.\"TELEFONE\"]\n";
    modelo("FrxCartaCobranca1.fr3", carta);
    modelo("FryCartaCobranca1.fr3", carta);
    mensagens.asked.clear();
    const QString laserTexto = laser(janela);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    ASSERT_EQ(paginasLaser.size(), 2);
    EXPECT_TRUE(paginasLaser[0].contains(QStringLiteral("ANA DEVEDORA")));
    EXPECT_TRUE(paginasLaser[1].contains(QStringLiteral("BIA EM DIA")));
    EXPECT_TRUE(laserTexto.contains(QRegularExpression(QStringLiteral(
        "Prezado\\(a\\) ANA DEVEDORA,\\s+consta em aberto o valor de R\\$ 150,00.\\s+DROGARIA MODELO - \\(11\\) 3333-4444"))))
        << laserTexto.toStdString();
    EXPECT_TRUE(laserTexto.contains(QStringLiteral("Prezado(a) BIA EM DIA,")));

    const QString folhas = matricial(janela);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_TRUE(folhas.contains(QStringLiteral("Prezado(a) ANA DEVEDORA,\nconsta em aberto o valor de R$ 150,00.\n"
                                               "DROGARIA MODELO - (11) 3333-4444\n")))
        << folhas.toStdString();
    EXPECT_TRUE(folhas.contains(QStringLiteral("Prezado(a) BIA EM DIA,\nconsta em aberto o valor de R$ 30,00.")));
}

} // namespace
