#pragma once

// What of a window does not show whole at the size it has: the columns of a
// grid, the text of a line edit, the rows of a grid. For the tests that
// check a window opens large enough for what it shows.

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>

namespace dolvero::test {

// The titles of the grid's columns that do not show whole: reaching past the
// grid's right edge (unscrolled), or narrower than their title or than the
// widest text of the rows shown.
inline QStringList colunasCortadas(const QTableView &grade)
{
    QCoreApplication::processEvents();
    const QHeaderView *titulos = grade.horizontalHeader();
    const auto &vista = static_cast<const QAbstractItemView &>(grade);
    QStringList cortadas;
    for (int coluna = 0; coluna < titulos->count(); ++coluna) {
        if (grade.isColumnHidden(coluna))
            continue;
        const int largura = titulos->sectionSize(coluna);
        const int direita = titulos->sectionPosition(coluna) + largura;
        const int precisa = std::max(titulos->sectionSizeHint(coluna), vista.sizeHintForColumn(coluna));
        if (direita > grade.viewport()->width() || largura < precisa)
            cortadas << grade.model()->headerData(coluna, Qt::Horizontal).toString();
    }
    return cortadas;
}

// The rows of the grid's height that show whole.
inline int linhasVisiveis(const QTableView &grade)
{
    QCoreApplication::processEvents();
    return grade.viewport()->height() / grade.verticalHeader()->defaultSectionSize();
}

// The edit's text fits whole in the room the edit gives it.
inline bool textoCabe(const QLineEdit &edit)
{
    QCoreApplication::processEvents();
    QStyleOptionFrame opcao;
    opcao.initFrom(&edit);
    opcao.rect = edit.rect();
    opcao.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, &edit) : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    const QRect conteudo = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opcao, &edit)
                               .marginsRemoved(edit.textMargins());
    // The edit keeps a margin of 2 pixels at each side of its text.
    return conteudo.width() - 4 >= edit.fontMetrics().horizontalAdvance(edit.displayText())
           && conteudo.height() >= edit.fontMetrics().height();
}

} // namespace dolvero::test
