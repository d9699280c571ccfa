/*
 * Checks the import of an exported price script into another shop's database, from the window's
 * file list to the rows, the log and the transport file left behind. Two databases stand for the
 * exporting and the importing shop, each with its own data module and folder. A typical test puts
 * a compressed script in the importing folder, runs importa, which selects and imports it by
 * keyboard, and compares the tables through catalogo. Good lines apply even beside bad ones, while
 * an unreadable file or a connection lost before the commit leaves the tables as they were.
 */
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/RegistraFormulariosPrecos.h"
#include "backoffice/precos/TFrmExportaPreco.h"
#include "backoffice/precos/TFrmImportaProdutos.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/backoffice/precos/CatalogoPrecos.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/Compactados.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

// googletest finds PrintTo by argument-dependent lookup, so it has to be in the namespace where
// QString lives; the macros open that namespace when Qt is built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace {

const QString ScriptExportado = test::caminhoFonte(DOLVERO_PRECOS_DADOS "/EXPORTAPRODUTOS.SQL");
const QString Laboratorio = QStringLiteral("UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(");

// Every row of the tables the script writes, each value as the forms show
// it, for comparing two shops.
QStringList catalogo(const ShopDatabase &db)
{
    // The order of the queries and the ORDER BY fix the position of the rows, and tests use those
    // positions: products first, then laboratories, classes and subclasses. ESTOQUEATUAL is left
    // out because the importing shop keeps its own.
    const QString consultas[] = {
        QStringLiteral("SELECT CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, PRECOCUSTOGLOBAL, DESCONTO, UNIDADE,"
                       " TRIBUTACAO, ALIQUOTA, BASECALCULO, FORNECEDOR, LABORATORIO, SECAO, SUBSECAO, ESTOQUEMINIMO,"
                       " ESTOQUEIDEAL, INICIOPROM, FINALPROM, DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, FRACIONAMENTO,"
                       " PRECOPROMPRAZO, PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, CODIGOAUXILIAR, APRESENTACAO,"
                       " FABRICACAOPROPRIA, MATERIAPRIMA, QUANTIDADECONVERSAO FROM PRODUTOS ORDER BY CODIGO"),
        QStringLiteral("SELECT CODIGO, NOME FROM LABORATORIOS ORDER BY CODIGO"),
        QStringLiteral("SELECT CODIGO, SECAO FROM SECAO ORDER BY CODIGO"),
        QStringLiteral("SELECT CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO, COMISSAO, NAOATUALIZA,"
                       " ALTERAPRECOENTRADA FROM SUBSECAO ORDER BY CODIGO"),
    };
    QStringList linhas;
    for (const QString &sql : consultas) {
        for (const fb::Row &linha : db.query(sql)) {
            QStringList valores;
            for (int i = 0; i < linha.size(); ++i)
                valores << (fb::isNull(linha.at(i)) ? QStringLiteral("NULL") : formataCampo(linha.at(i)));
            linhas << valores.join(u'|');
        }
    }
    return linhas;
}

// Two shops: the one that exports (origem) and this computer's, which
// imports (its data module is the program's).
class ImportaProdutosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        origem.connect(dmOrigem);
        destino.connect(dm);
        registraFormulariosPrecos();
    }

    QString arquivo(const QString &nome) const { return QDir(pasta.path()).filePath(nome); }

    // A transport file of the script's text in the program's folder.
    QString exp(const QByteArray &script, const QString &nome = QStringLiteral("EXPORTAPRODUTOS.EXP"))
    {
        const QString caminho = arquivo(nome);
        writeBytes(caminho, zlibDe(script));
        return caminho;
    }

    // Opens the window as the main window's handler does, chooses the file
    // in the list with the arrow keys and imports it with SPACE on the
    // button; `depois` sees the window after the import (when it stayed).
    ModalResult importa(const QString &nome, const std::function<void(TFrmImportaProdutos &)> &depois = {},
                        const std::function<void(TFrmImportaProdutos &)> &antes = {})
    {
        DialogHost::ScopedAnswers atende(mensagens.answerer(), [&](QDialog &form) {
            auto &janela = dynamic_cast<TFrmImportaProdutos &>(form);
            EXPECT_EQ(janela.pasta(), QDir(pasta.path()).absolutePath());
            EXPECT_FALSE(janela.BtnImportar->isEnabled());
            const QList<QListWidgetItem *> itens = janela.FileListBox1->findItems(nome, Qt::MatchExactly);
            EXPECT_EQ(itens.size(), 1) << nome.toStdString();
            janela.FileListBox1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(janela.FileListBox1, Qt::Key_Home);
            // Stops at the name or at the last row, so a file that is not listed fails the checks
            // and does not hang the test.
            while (janela.FileListBox1->currentItem() && janela.FileListBox1->currentItem()->text() != nome
                   && janela.FileListBox1->currentRow() + 1 < janela.FileListBox1->count())
                QTest::keyClick(janela.FileListBox1, Qt::Key_Down);
            EXPECT_TRUE(janela.BtnImportar->isEnabled());
            if (antes)
                antes(janela);
            janela.BtnImportar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(janela.BtnImportar, Qt::Key_Space);
            // A complete import closes the window, and then depois is not called.
            if (!janela.isVisible())
                return;
            if (depois)
                depois(janela);
            // Two presses suffice: the first puts away the log when it is showing, the next closes
            // the window. The limit keeps a window that ignores ESC from looping here.
            for (int i = 0; i < 2 && janela.isVisible(); ++i)
                pressKey(janela, Qt::Key_Escape);
        });
        return ChamaFormulario(QStringLiteral("TFrmImportaProdutos"), ModoFormulario::Modal);
    }

    QStringList log() const
    {
        const QByteArray bytes = readBytes(arquivo(TFrmImportaProdutos::ArquivoLog));
        // A file that ends with a line break gives one more, empty, entry at the end; the counts
        // in the tests include it.
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }

    // The order of these members matters. A ScratchDir has to exist before the module that takes
    // its path, and destruction runs in reverse, so a module goes before its folder and its
    // database.
    ShopDatabase origem;
    ScratchDir pastaOrigem;
    TDatacliente dmOrigem{pastaOrigem.path()};
    ShopDatabase destino;
    ScratchDir pasta;
    TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
};

TEST_F(ImportaProdutosTest, TheCatalogueOfOneShopArrivesAtAnotherAsTheFileWritesIt)
{
    // The target knows one of the products at another price, and none of
    // the laboratories, classes and subclasses they refer to.
    cadastraCatalogoPrecos(origem);
    // The price 8 must give way to the exported one, while the stock of 3, which the script does
    // not carry, must stay.
    destino.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) VALUES"
                                   " ('7896004700021', 'COLIRIO', 8, 3)"));
    destino.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA) VALUES ('LOCAL', 'SO AQUI', 1)"));
    {
        DialogHost::ScopedAnswers atende(mensagens.answerer(), [](QDialog &form) {
            auto &janela = dynamic_cast<TFrmExportaPreco &>(form);
            // No mail launcher is set on dmOrigem, so the export must not reach the mail step.
            janela.CBAnexar->setChecked(false);
            QTest::keyClick(janela.BtnGerar, Qt::Key_Space);
        });
        TFrmExportaPreco exportacao(dmOrigem);
        ASSERT_EQ(DialogHost::exec(exportacao), ModalResult::Ok);
    }
    ASSERT_TRUE(QFile::copy(QDir(pastaOrigem.path()).filePath(TFrmExportaPreco::ArquivoExp),
                            arquivo(QStringLiteral("loja1.exp"))));
    mensagens.asked.clear();

    // The messages were cleared above because the export without mail leaves one of its own, which
    // would show up in the comparison below.
    EXPECT_EQ(importa(QStringLiteral("loja1.exp")), ModalResult::Ok);

    EXPECT_EQ(mensagens.texts(), QStringList{TFrmImportaProdutos::Concluida});
    // The rows as the file writes them: prices with two decimals.
    QStringList esperado = catalogo(origem);
    // The script rounds prices to two decimals and the table shows four: 1,5150 travels as 1.52
    // and arrives as 1,5200, and 9,9950 travels as 10.00.
    esperado[0].replace(QStringLiteral("|1,5150|"), QStringLiteral("|1,5200|"));
    esperado[1].replace(QStringLiteral("|9,9950|"), QStringLiteral("|10,0000|"));
    // LOCAL sorts after the two product codes before it, which puts it at index 2, and the import
    // leaves it untouched.
    esperado.insert(2, QStringLiteral("LOCAL|SO AQUI|NULL|NULL|1,0000|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
                                      "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|N|NULL|NULL"));
    EXPECT_EQ(catalogo(destino).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    // The stock is the shop's own.
    EXPECT_EQ(destino.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = '7896004700021'"))
                  .front()
                  .quantity(QStringLiteral("ESTOQUEATUAL"))
                  ->format(),
              QStringLiteral("3,000"));
    // The transport file is gone; the inflated script stays; no log.
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("loja1.exp"))));
    EXPECT_EQ(readBytes(arquivo(TFrmImportaProdutos::ArquivoSql)), readBytes(ScriptExportado));
    EXPECT_FALSE(QFile::exists(arquivo(TFrmImportaProdutos::ArquivoLog)));
}

TEST_F(ImportaProdutosTest, AFailingLineIsLoggedAndShownWhileTheOthersApply)
{
    // A product naming a raw material this shop lacks, between two good lines.
    QByteArray script = readBytes(ScriptExportado);
    // MATERIAPRIMA is 99, and no such raw material exists in the target, so the foreign key
    // rejects the row.
    const QByteArray falha =
        "UPDATE OR INSERT INTO PRODUTOS(CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, PRECOCUSTOGLOBAL, DESCONTO, "
        "UNIDADE, TRIBUTACAO, ALIQUOTA, BASECALCULO, FORNECEDOR, LABORATORIO, SECAO, SUBSECAO, INICIOPROM, FINALPROM, "
        "DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, FRACIONAMENTO, PRECOPROMPRAZO, PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, "
        "CODIGOAUXILIAR, APRESENTACAO, FABRICACAOPROPRIA, MATERIAPRIMA, QUANTIDADECONVERSAO) VALUES('M1', 'MANIPULADO', "
        "NULL, NULL, 5.00, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Y', 99, 1);";
    script.insert(script.indexOf("COMMIT WORK;"), falha + "\r\n");
    exp(script, QStringLiteral("LOJA1.EXP"));

    importa(QStringLiteral("LOJA1.EXP"), [&](TFrmImportaProdutos &janela) {
        // The log covers the window until ESC.
        EXPECT_TRUE(janela.MemoErros->isVisible());
        EXPECT_EQ(janela.MemoErros->geometry(), janela.rect());
        EXPECT_FALSE(janela.BtnImportar->isEnabled());
        // The editor's text has LF line ends and lacks the final one, while log() ends in an empty
        // entry, which join turns into a closing line feed; hence the one added here.
        EXPECT_EQ(janela.MemoErros->toPlainText() + u'\n', log().join(u'\n'));
        pressKey(janela, Qt::Key_Escape);
        EXPECT_FALSE(janela.MemoErros->isVisible());
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(janela.BtnImportar->isEnabled());
    });

    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // Everything else arrived.
    EXPECT_EQ(catalogo(destino).size(), 6);
    EXPECT_TRUE(destino.query(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CODIGO = 'M1'")).empty());
    // One block: the database's text (of several lines), the statement, an
    // empty line.
    const QStringList linhas = log();
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^ERRO: "))).size(), 1);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("ERRO: "))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("FK_PRODUTOS_MATERIAPRIMA"))) << linhas[0].toStdString();
    const qsizetype sql = linhas.indexOf(QStringLiteral("SQL: ") + QString::fromLatin1(falha));
    // indexOf gives -1 when the statement is missing, and index 0 is the ERRO line, so a valid
    // position is above zero.
    ASSERT_GT(sql, 0) << linhas.join(u'\n').toStdString();
    // After the statement come the empty line that ends the block, the hint about ESC and the
    // empty entry left by the final line break.
    EXPECT_EQ(linhas.mid(sql + 1), (QStringList{QString(), QStringLiteral("PRESSIONE ESC PARA SAIR!!!"), QString()}));
    // Equal counts mean that no line feed stands without its carriage return, including those
    // inside the database's own text.
    EXPECT_EQ(readBytes(arquivo(TFrmImportaProdutos::ArquivoLog)).count('\n'),
              readBytes(arquivo(TFrmImportaProdutos::ArquivoLog)).count("\r\n"));
    // The file stays for another try.
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("LOJA1.EXP"))));
}

TEST_F(ImportaProdutosTest, ALineThatIsNotOneOfTheExportsStatementsIsRefusedAndRunsNothing)
{
    destino.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA) VALUES ('LOCAL', 'SO AQUI', 1)"));
    const QStringList antes = catalogo(destino);
    // Two are other commands, the third puts a second command behind a valid one, and the fourth
    // has a query where a value belongs. The check therefore has to cover the line to its end and
    // accept plain values alone.
    const QByteArray recusadas[] = {
        "DELETE FROM PRODUTOS;",
        "UPDATE PRODUTOS SET PRECOVENDA = 0;",
        "UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(5, 'X'); DELETE FROM PRODUTOS;",
        "UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(5, (SELECT FIRST 1 PRODUTO FROM PRODUTOS));",
    };
    for (const QByteArray &linha : recusadas) {
        SCOPED_TRACE(linha.toStdString());
        // A log from the round before would otherwise be read as this one's; the transport file is
        // simply overwritten by exp.
        QFile::remove(arquivo(TFrmImportaProdutos::ArquivoLog));
        exp(linha + "\r\n" + Laboratorio.toLatin1() + "4, 'NOVO');\r\nCOMMIT WORK;\r\n");
        importa(QStringLiteral("EXPORTAPRODUTOS.EXP"));
        // The laboratory of the good line arrived, nothing else changed.
        QStringList esperado = antes;
        esperado << QStringLiteral("4|NOVO");
        EXPECT_EQ(catalogo(destino), esperado);
        const QStringList linhas = log();
        // The refusal, the statement, an empty line, the hint about ESC and the empty entry after
        // the last line break make five.
        ASSERT_EQ(linhas.size(), 5);
        EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("ERRO: Comando recusado: "))) << linhas[0].toStdString();
        EXPECT_EQ(linhas[1], QStringLiteral("SQL: ") + QString::fromLatin1(linha));
        EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("EXPORTAPRODUTOS.EXP"))));
        destino.execute(QStringLiteral("DELETE FROM LABORATORIOS WHERE CODIGO = 4"));
    }
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
}

TEST_F(ImportaProdutosTest, ADamagedOrShortFileChangesNothingAndStays)
{
    const QByteArray inteiro = zlibDe(readBytes(ScriptExportado));
    // A zlib stream cut in half, no bytes at all, and the plain script under the transport
    // extension: three ways to fail before any statement is run.
    const struct
    {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"CURTO.EXP", inteiro.left(inteiro.size() / 2)},
        {"VAZIO.EXP", QByteArray()},
        {"TEXTO.EXP", readBytes(ScriptExportado)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        writeBytes(arquivo(nome), c.bytes);
        mensagens.asked.clear();
        importa(nome, [](TFrmImportaProdutos &janela) {
            EXPECT_TRUE(janela.isVisible());
            EXPECT_TRUE(janela.BtnImportar->isEnabled());
            EXPECT_FALSE(janela.MemoErros->isVisible());
        });
        ASSERT_EQ(mensagens.asked.size(), 1u);
        EXPECT_TRUE(mensagens.asked[0].text.startsWith(TFrmImportaProdutos::FalhaDescompactar + u'\n'))
            << mensagens.asked[0].text.toStdString();
        // The extra 1 is the line break, so some reason has to follow the fixed text.
        EXPECT_GT(mensagens.asked[0].text.size(), TFrmImportaProdutos::FalhaDescompactar.size() + 1);
        EXPECT_TRUE(catalogo(destino).isEmpty());
        EXPECT_EQ(readBytes(arquivo(nome)), c.bytes);
    }
}

// A transport file that would inflate past the import's limits, or whose
// script is not Latin-1 text, is refused naming the file and why: nothing
// applied, EXPORTAPRECO.SQL as it was, no log, no other file written, the
// file where it was.
TEST_F(ImportaProdutosTest, AFileThatWouldInflatePastTheLimitsOrIsNotLatin1TextIsRefusedNamingIt)
{
    const QByteArray script = readBytes(ScriptExportado);
    // 14 bytes a line times 300000 give 4,200,000 bytes, well under 128 MiB, so this file can be
    // refused for its ratio alone: it has to compress to less than 21,000 bytes.
    const QByteArray commits = QByteArray("COMMIT WORK;\r\n").repeated(300000);
    QByteArray controle = script;
    controle.insert(controle.indexOf('\n') + 20, '\x01');
    // GRANDE.EXP goes one byte past the size limit and has to stay below the ratio limit, or the
    // other reason would be given. For UTF16.EXP the size doubles because a Latin-1 byte becomes
    // one 16-bit unit, and plain letters bring a zero byte on the first line.
    const struct
    {
        const char *nome;
        QByteArray bytes;
        const char *motivo;
    } casos[] = {
        {"BOMBA.EXP", zlibDe(commits), "foi recusado: descompactado, ele passaria de 200 vezes o seu tamanho."},
        {"GRANDE.EXP", zlibGerado(TamanhoMaximoScriptPrecos + 1, linhasEmBranco, 6),
         "foi recusado: descompactado, ele passaria de 128 MiB."},
        {"UTF8.EXP", zlibDe(QString::fromLatin1(script).toUtf8()),
         "não é um texto em Latin-1 (ISO-8859-1): a linha 1 está em UTF-8."},
        {"UTF16.EXP", zlibDe(QByteArray(reinterpret_cast<const char *>(QString::fromLatin1(script).utf16()),
                                        script.size() * 2)),
         "não é um texto em Latin-1 (ISO-8859-1): a linha 1 tem o byte de controle 0x00."},
        {"CONTROLE.EXP", zlibDe(controle), "não é um texto em Latin-1 (ISO-8859-1): a linha 2 tem o byte de controle 0x01."},
    };
    const QString sql = arquivo(TFrmImportaProdutos::ArquivoSql);
    writeBytes(sql, "anterior");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        writeBytes(arquivo(nome), c.bytes);
        // Taken after the transport file is written, so that the list compared after the import
        // differs if a temporary or hidden file stays behind.
        const QStringList antes = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
        mensagens.asked.clear();
        importa(nome, [](TFrmImportaProdutos &janela) {
            EXPECT_TRUE(janela.BtnImportar->isEnabled());
            EXPECT_FALSE(janela.MemoErros->isVisible());
        });
        ASSERT_EQ(mensagens.asked.size(), 1u);
        EXPECT_EQ(mensagens.asked[0].text, TFrmImportaProdutos::FalhaDescompactar + u'\n'
                                               + QStringLiteral("O arquivo %1 %2").arg(arquivo(nome), QString::fromUtf8(c.motivo)));
        EXPECT_TRUE(catalogo(destino).isEmpty());
        EXPECT_EQ(readBytes(sql), QByteArray("anterior"));
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), antes);
        EXPECT_EQ(readBytes(arquivo(nome)), c.bytes);
        QFile::remove(arquivo(nome));
    }
}

TEST_F(ImportaProdutosTest, AConnectionLostBeforeTheCommitAppliesNothing)
{
    exp(readBytes(ScriptExportado));
    fb::Transaction leitura(dm.IBDolvero, fb::TransactionOptions::reading());
    // The number is asked for on the import's own connection, as CURRENT_CONNECTION names the
    // connection that runs the query; the transaction ends before the import starts.
    const std::int64_t conexao = *fb::toInteger(
        dm.IBDolvero.query(leitura, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).front().at(0));
    leitura.commit();
    importa(QStringLiteral("EXPORTAPRODUTOS.EXP"), {}, [&](TFrmImportaProdutos &janela) {
        // After the last statement, the server drops this computer's connection.
        const auto progresso = janela.importacao.progresso;
        // Keeps its own copy of progresso, because the import calls it after the function that set
        // it has returned.
        janela.importacao.progresso = [&, progresso](int feitos, int total) {
            progresso(feitos, total);
            // The last count comes with the statements done and the commit still ahead. Deleting a
            // row of MON$ATTACHMENTS makes Firebird close that connection, and destino does it
            // from another one.
            if (feitos == total)
                destino.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {conexao});
        };
    });
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.asked[0].text.startsWith(ModuloDados::MensagemFalhaOperacao))
        << mensagens.asked[0].text.toStdString();
    EXPECT_TRUE(catalogo(destino).isEmpty());
    EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("EXPORTAPRODUTOS.EXP"))));
    EXPECT_FALSE(QFile::exists(arquivo(TFrmImportaProdutos::ArquivoLog)));
}

TEST_F(ImportaProdutosTest, TheFolderDialogChoosesWhereTheTransportFilesAreListedInAnyLetterCase)
{
    ScratchDir outra;
    writeBytes(QDir(outra.path()).filePath(QStringLiteral("a.exp")), zlibDe("COMMIT WORK;\r\n"));
    writeBytes(QDir(outra.path()).filePath(QStringLiteral("B.Exp")), zlibDe("COMMIT WORK;\r\n"));
    writeBytes(QDir(outra.path()).filePath(QStringLiteral("c.sql")), "x");
    // A folder with a matching name must not be listed as a file.
    QDir(outra.path()).mkpath(QStringLiteral("d.EXP"));
    QStringList listados;
    DialogHost::ScopedAnswers atende(mensagens.answerer(), [&](QDialog &form) {
        // The handler is called for both windows: pressing BtnPasta opens the folder dialog inside
        // the call that is still driving the import window.
        if (auto *pastas = qobject_cast<QFileDialog *>(&form)) {
            EXPECT_EQ(pastas->fileMode(), QFileDialog::Directory);
            // The folder's whole path typed, then the choose button.
            auto *nome = qobject_cast<QLineEdit *>(keyTarget(*pastas));
            ASSERT_NE(nome, nullptr);
            nome->setText(outra.path());
            // accept is protected in QFileDialog and public in QDialog; through the base the
            // virtual call still reaches the file dialog's version.
            static_cast<QDialog &>(*pastas).accept();
            return;
        }
        auto &janela = dynamic_cast<TFrmImportaProdutos &>(form);
        QTest::keyClick(janela.BtnPasta, Qt::Key_Space);
        for (int i = 0; i < janela.FileListBox1->count(); ++i)
            listados << janela.FileListBox1->item(i)->text();
        EXPECT_EQ(janela.pasta(), QDir(outra.path()).absolutePath());
        EXPECT_FALSE(janela.BtnImportar->isEnabled());
        pressKey(janela, Qt::Key_Escape);
    });
    ChamaFormulario(QStringLiteral("TFrmImportaProdutos"), ModoFormulario::Modal);
    // a.exp stands before B.Exp, so letter case does not count in the order either.
    EXPECT_EQ(listados, (QStringList{QStringLiteral("a.exp"), QStringLiteral("B.Exp")}));
}

} // namespace
