"""The third series' lessons, in level order: one `Lesson3` row each (see series3.py), from the
module that lays the lesson out. The game's own table (src/driving/LevelState.h) lists the same
levels and scenes in the same order."""

from . import crossings, emergency, parking, passing, signalling, village

LESSONS = [signalling.LESSON, village.LESSON, crossings.LESSON, passing.LESSON, parking.LESSON, emergency.LESSON]
