#include "TPlaylistFill.h"

void TPlaylistFill::Fill(TCurrentPlaylist& list, const TTitleList& titles, Mode mode, bool fromView)
{
    switch (mode) {
        case Mode::Load:
            list.ShowPlaylist({});
            list.AppendTitles(titles, fromView, fromView);
            list.NextIndex = 1;
            list.CurrentRow = list.DataRowCount() > 0 ? 1 : 0;
            break;
        case Mode::Append:
            list.AppendTitles(titles, fromView, fromView);
            break;
        case Mode::Insert:
            list.InsertTitles(titles);
            break;
    }
}
